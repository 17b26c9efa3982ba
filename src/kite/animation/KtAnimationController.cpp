#include "kite/animation/KtAnimationController.h"

#include "kite/KtSprite.h"
#include "kite/animation/KtAnimation.h"
#include "kite/graphics/frames/KtFramesCollection.h"

namespace kite {

KtAnimationController::KtAnimationController(KtSprite* sprite) : _sprite(sprite) {}

KtAnimationController::~KtAnimationController() = default;

int32_t KtAnimationController::set_frameIndex(int32_t frame) {
    if (!_sprite || !_sprite->get_frames() || _sprite->get_numFrames() <= 0) return frameIndex_;
    // Truncated remainder: a negative index stays negative and shows no frame.
    frame %= _sprite->get_numFrames();
    _sprite->set_frame(frame >= 0 ? _sprite->get_frames()->getByIndex(static_cast<size_t>(frame)) : nullptr);
    frameIndex_ = frame;
    if (callback) callback(get_name(), _curAnim ? 0 : frame, frame);
    return frameIndex_;
}

std::optional<std::string> KtAnimationController::get_name() const {
    return _curAnim ? _curAnim->name : std::nullopt;
}

void KtAnimationController::update(double) {}

void KtAnimationController::clearAnimations() {
    if (_curAnim) _curAnim->destroy();
    _curAnim = nullptr;
}

void KtAnimationController::clearPrerotated() {}

void KtAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

KtAnimationController* KtAnimationController::copyFrom(KtAnimationController* controller) {
    destroyAnimations();
    if (controller) set_frameIndex(controller->frameIndex_);
    return this;
}

void KtAnimationController::destroy() {
    destroyAnimations();
    callback = nullptr;
    _sprite = nullptr;
}

} // namespace kite
