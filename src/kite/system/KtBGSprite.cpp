/*
 * Makes a one-pixel white graphic under a unique key and, at draw time, stretches it separately
 * for each visible, existing camera, tinted by the sprite's colour transform.
 */
#include "kite/system/KtBGSprite.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"

namespace kite {

void KtBGSprite::init() {
    KtSprite::init();
    makeGraphic(1, 1, 0xFFFFFFFF, true, KtG::bitmap->getUniqueKey("bg_graphic_"));
    scrollFactor->set(0, 0);
}

void KtBGSprite::draw() {
    const KtCameraListPtr cameras = get_cameras();
    if (!cameras || !get_frame() || !colorTransform) return;
    for (size_t i = 0; i < cameras->size(); ++i) {
        const std::shared_ptr<KtCamera> camera = (*cameras)[i];
        if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
        _matrix.identity();
        // The graphic is 1 by 1, so the scale factors are the drawn size: a camera 640 wide with
        // viewMarginX 20 gives 600.
        _matrix.scale(camera->width - 2 * camera->viewMarginX, camera->height - 2 * camera->viewMarginY);
        camera->drawPixels(get_frame(), nullptr, _matrix, colorTransform.get(), std::nullopt, false, nullptr);
    }
}

} // namespace kite
