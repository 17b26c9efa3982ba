/*
 * Shows a processed copy of another sprite's current frame. At each draw it brings the target's
 * frame up to date, copies it into this sprite's own pixels and passes that copy through the
 * active effects in list order, each taking the previous one's result. The effects' offsets are
 * summed and getScreenPosition adds them. A record of the frame, its version and the applied
 * effects lets later draws skip this work while nothing has changed.
 */
#include "kite/addons/effects/chainable/KtEffectSprite.h"

#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"

namespace kite {

KtEffectSprite::~KtEffectSprite() { _effectOffset = KtDestroyUtil::put(_effectOffset); }

void KtEffectSprite::init(std::shared_ptr<KtSprite> target_, std::vector<IKtEffectPtr> effects_) {
    updateTargetAnimation = true;
    effectsEnabled = true;
    KtSprite::init(0, 0);
    target = std::move(target_);
    effects = std::move(effects_);
    _effectOffset = KtPoint::get(0, 0);
}

void KtEffectSprite::update(double elapsed) {
    if (updateTargetAnimation && target && target->get_numFrames() > 1) target->updateAnimation(elapsed);
    if (effectsEnabled)
        for (size_t i = 0; i < effects.size(); ++i)
            if (IKtEffectPtr effect = effects[i]; effect && effect->active) effect->update(elapsed);
    KtSprite::update(elapsed);
}

// The pointers serve as identities for showsCurrentFrame to compare; they do not keep the effects
// alive.
void KtEffectSprite::collectActiveEffects(std::vector<const IKtEffect*>& into) const {
    into.clear();
    if (!effectsEnabled) return;
    for (const auto& effect : effects)
        if (effect && effect->active) into.push_back(effect.get());
}

// Active effects must match the recorded ones in order and number: after A and B were applied,
// switching B off leaves 1 match against 2 and forces a repaint. One active effect that is not
// still does so at every draw.
bool KtEffectSprite::showsCurrentFrame(const platform::BitmapDataPtr& frame) const {
    platform::BitmapDataPtr shown = get_pixels();
    if (!shown || shown->disposed() || _shownFrame.lock() != frame || _shownVersion != frame->version() ||
        _shownEnabled != effectsEnabled)
        return false;
    size_t matched = 0;
    if (effectsEnabled) {
        for (const auto& effect : effects) {
            if (!effect || !effect->active) continue;
            if (matched >= _shownEffects.size() || _shownEffects[matched] != effect.get() || !effect->isStill())
                return false;
            ++matched;
        }
    }
    return matched == _shownEffects.size();
}

void KtEffectSprite::draw() {
    if (target && _effectOffset) {
        // The target may not be drawn itself, so its pending changes are rendered here before its
        // pixels are read.
        if (target->dirty) target->drawFrame();
        platform::BitmapDataPtr frame = target->framePixels;
        // An unchanged frame through still effects gives the same picture:
        // it is kept, and with it the texture it was uploaded to.
        if (frame && !showsCurrentFrame(frame)) {
            platform::BitmapDataPtr own = get_pixels();
            // Effects may alter or dispose the bitmap they get, so they work on a copy, never on
            // the target's pixels.
            if (own && own->width() == frame->width() && own->height() == frame->height()) {
                own->fillRect(own->rect(), 0);
                own->draw(*frame);
                own->markChanged();
                dirty = true;
            } else {
                // The old picture's graphic goes when this sprite stops using it.
                set_pixels(frame->clone());
            }
            _effectOffset->set(0, 0);
            if (effectsEnabled) {
                for (size_t i = 0; i < effects.size(); ++i) {
                    IKtEffectPtr effect = effects[i];
                    if (!effect || !effect->active) continue;
                    set_pixels(effect->apply(get_pixels()));
                    if (KtPoint* offset = effect->offset) {
                        // Offsets add up: (-2, -2) followed by (3, 0) moves the picture by (1,
                        // -2).
                        _effectOffset->set(_effectOffset->get_x() + offset->get_x(),
                                           _effectOffset->get_y() + offset->get_y());
                        offset->putWeak();
                    }
                }
                // An effect may return a bitmap of another size, so the source area follows the
                // final one.
                if (platform::BitmapDataPtr shown = get_pixels()) _blitRect = shown->rect();
            }
            _shownFrame = frame;
            _shownVersion = frame->version();
            _shownEnabled = effectsEnabled;
            collectActiveEffects(_shownEffects);
        }
    }
    KtSprite::draw();
}

KtPoint* KtEffectSprite::getScreenPosition(KtPoint* point, KtCamera* camera) {
    KtPoint* result = KtObject::getScreenPosition(point, camera);
    if (_effectOffset) result->set(result->get_x() + _effectOffset->get_x(), result->get_y() + _effectOffset->get_y());
    return result;
}

// The effects are destroyed with this sprite, while the target is only let go.
void KtEffectSprite::destroy() {
    KtDestroyUtil::destroyArray(effects);
    _effectOffset = KtDestroyUtil::put(_effectOffset);
    target = nullptr;
    KtSprite::destroy();
}

} // namespace kite
