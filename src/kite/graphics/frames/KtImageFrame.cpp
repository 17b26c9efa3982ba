/*
 * Finds or builds a collection that holds a single frame, covering either a whole graphic or one
 * region of it. fromRectangle turns a source into a graphic and hands it to fromGraphic, which
 * first asks findFrame for a registered collection with equal geometry. Only when none matches is
 * a new collection made and its one frame cut.
 */
#include "kite/graphics/frames/KtImageFrame.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

namespace kite {

void KtImageFrame::init(const std::shared_ptr<KtGraphic>& parent_, KtPoint* border_) {
    KtFramesCollection::init(parent_, KtFrameCollectionType::IMAGE(), border_);
}

KtFramePtr KtImageFrame::get_frame() const { return getByIndex(0); }

KtImageFramePtr KtImageFrame::findFrame(const std::shared_ptr<KtGraphic>& graphic, KtRect* frameRect,
                                        KtPoint* border) {
    if (!border) border = KtPoint::weak(0, 0);
    KtImageFramePtr found;
    if (graphic && frameRect) {
        for (const auto& candidate : graphic->getCollectionsOfType(KtFrameCollectionType::IMAGE())) {
            auto imageFrame = std::dynamic_pointer_cast<KtImageFrame>(candidate);
            if (!imageFrame || imageFrame->destroyed()) continue;
            auto frame = imageFrame->get_frame();
            if (!frame || !frame->get_frame() || frame->type == KtFrame::EMPTY) continue;
            if (ktRectEquals(*frame->get_frame(), frameRect) && ktPointEquals(*imageFrame->border, border)) {
                found = imageFrame;
                break;
            }
        }
    }
    // The comparisons read both arguments, so they are given back after the loop. A match leaves
    // by break, not return, so that it passes through here too.
    border->putWeak();
    frameRect->putWeak();
    return found;
}

KtImageFramePtr KtImageFrame::fromGraphic(const std::shared_ptr<KtGraphic>& graphic, KtRect* region) {
    if (!graphic) return nullptr;
    KtRect* lookup = region ? region : KtRect::weak(0, 0, graphic->width, graphic->height);
    if (auto found = findFrame(graphic, lookup)) return found;
    auto imageFrame = make<KtImageFrame>(graphic);
    if (!region) {
        // findFrame has already given back the default rectangle it was passed, so the frame gets
        // a new one to keep.
        region = KtRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // Zero sides are filled in on the caller's own rectangle: with a graphic 100 wide and x at
        // 30, the width becomes 70.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    imageFrame->addSpriteSheetFrame(region);
    return imageFrame;
}

KtImageFramePtr KtImageFrame::fromRectangle(const KtGraphicSource& source, KtRect* region) {
    auto graphic = KtG::bitmap ? KtG::bitmap->add(source, false) : nullptr;
    return graphic ? fromGraphic(graphic, region) : nullptr;
}

} // namespace kite
