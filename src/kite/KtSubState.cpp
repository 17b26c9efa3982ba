/*
 * A state shown over a parent, with its own background painted before its members. Blitting fills
 * each camera with the colour; otherwise a background sprite, made in init for tile rendering, is
 * drawn.
 */
#include "kite/KtSubState.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/system/KtBGSprite.h"
#include "kite/util/KtDestroyUtil.h"

namespace kite {

void KtSubState::init(uint32_t bgColor) {
    _created = false;
    KtState::init();
    closeCallback = nullptr;
    openCallback = nullptr;
    if (KtG::renderTile) _bgSprite = make<KtBGSprite>();
    set_bgColor(bgColor);
}

void KtSubState::close() {
    std::shared_ptr<KtState> parent = _parentState.lock();
    // A substate that is no longer the parent's open one does nothing here, so it cannot close its
    // replacement.
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

uint32_t KtSubState::set_bgColor(uint32_t value) {
    if (KtG::renderTile && _bgSprite) {
        if (auto pixels = _bgSprite->get_pixels()) pixels->setPixel32(0, 0, value);
    }
    // Kept here as well as in the sprite's pixel, because the blitting branch of draw reads it.
    return _bgColor = value;
}

void KtSubState::draw() {
    if (KtG::renderBlit) {
        if (const KtCameraListPtr cameras = get_cameras()) {
            for (size_t i = 0; i < cameras->size(); ++i)
                if (const auto& camera = (*cameras)[i]) camera->fill(_bgColor);
        }
    } else if (_bgSprite) {
        _bgSprite->draw();
    }
    KtState::draw();
}

void KtSubState::destroy() {
    KtState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState.reset();
    _bgSprite = KtDestroyUtil::destroy(_bgSprite);
}

} // namespace kite
