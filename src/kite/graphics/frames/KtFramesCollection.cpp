/*
 * Keeps the frames cut from one graphic, in order and by name. init registers the collection with
 * its graphic, checkFrame trims a region to the bitmap, and pushFrame stores a frame and caches
 * its matrices, so its geometry must be complete by then. destroy leaves frames without a value,
 * after which pushFrame stores nothing and getByIndex gives null.
 */
#include "kite/graphics/frames/KtFramesCollection.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {
constexpr double kEpsilon = 0.0000001;
bool near(double a, double b) { return std::fabs(a - b) <= kEpsilon; }
} // namespace

bool ktRectEquals(const KtRect& stored, KtRect* other) {
    if (!other) return false;
    return near(stored.x, other->x) && near(stored.y, other->y) && near(stored.width, other->width) &&
           near(stored.height, other->height);
}

bool ktPointEquals(const KtPoint& stored, KtPoint* other) {
    if (!other) return false;
    return near(stored.get_x(), other->get_x()) && near(stored.get_y(), other->get_y());
}

void KtFramesCollection::init(const std::shared_ptr<KtGraphic>& parent_, std::optional<KtFrameCollectionType> type_,
                              KtPoint* border_) {
    parent = parent_;
    type = std::move(type_);
    // A border passed in becomes the collection's own and is released in destroy.
    border = border_ ? border_ : KtPoint::get(0, 0);
    frames.emplace();
    framesByName.clear();
    // shared_from_this needs an owning shared_ptr, so this cannot move into a constructor. The
    // type is set first because the graphic files its collections under it.
    if (parent_) parent_->addFrameCollection(shared_from_this());
}

KtFramePtr KtFramesCollection::addSpriteSheetFrame(KtRect* region) {
    auto frame = make<KtFrame>(parent.lock());
    frame->set_frame(checkFrame(region));
    // checkFrame changed region in place, so this is the trimmed size.
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

KtRect* KtFramesCollection::checkFrame(KtRect* frame, const std::optional<std::string>& name) {
    auto graphic = parent.lock();
    double w = graphic ? graphic->width : 0, h = graphic ? graphic->height : 0;
    // Clamps the edges, not the size: in a 100x100 bitmap, (90, -10, 20, 30) becomes (90, 0, 10,
    // 20). A region wholly outside loses its width or height and is logged, but still returned.
    double left = std::clamp(frame->x, 0.0, w);
    double top = std::clamp(frame->y, 0.0, h);
    double right = std::clamp(frame->x + frame->width, 0.0, w);
    double bottom = std::clamp(frame->y + frame->height, 0.0, h);
    frame->x = left;
    frame->y = top;
    frame->width = right - left;
    frame->height = bottom - top;
    if ((frame->width <= 0 || frame->height <= 0) && KtG::log)
        KtG::log->advanced("The frame " + name.value_or("null") +
                               " has incorrect data and results in an image with the size of (0, 0)",
                           LogStyle::WARNING, true);
    return frame;
}

KtFramePtr KtFramesCollection::pushFrame(const KtFramePtr& frame, bool overwrite) {
    if (!frame || !frames) return frame;
    // A taken name gives back the earlier frame and the new one is not stored, so callers must use
    // the result. With overwrite the earlier frame keeps its index and only the name moves.
    if (frame->name && !overwrite) {
        auto it = framesByName.find(*frame->name);
        if (it != framesByName.end()) return it->second;
    }
    frames->push_back(frame);
    frame->cacheFrameMatrix();
    if (frame->name) framesByName[*frame->name] = frame;
    return frame;
}

KtFramePtr KtFramesCollection::getByIndex(size_t index) const {
    return frames && index < frames->size() ? (*frames)[index] : nullptr;
}

void KtFramesCollection::destroy() {
    if (frames) KtDestroyUtil::destroyArray(*frames);
    frames.reset();
    border = KtDestroyUtil::put(border);
    framesByName.clear();
    // A destroyed collection must never be handed out by a lookup again.
    if (auto graphic = parent.lock()) graphic->removeFrameCollection(this);
    parent.reset();
    type.reset();
}

} // namespace kite
