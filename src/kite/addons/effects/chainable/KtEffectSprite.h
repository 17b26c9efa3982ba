#pragma once

#include "kite/KtSprite.h"
#include "kite/addons/effects/chainable/IKtEffect.h"

#include <memory>
#include <vector>

namespace kite {

// Shows the current frame of another sprite (its target, not owned; only
// its frame is used, not its position) passed through a list of effects in
// order, drawn at this sprite's position moved by the effects' offsets.
//
//   auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, 0xFFFFFFFF, 20);
//   auto hover = kite::make<KtEffectSprite>(picture, std::vector<IKtEffectPtr>{outline});
//   hover->setPosition(picture->get_x(), picture->get_y());
class KtEffectSprite : public KtSprite {
public:
    bool effectsEnabled = true;
    std::shared_ptr<KtSprite> target;
    // This sprite advances the target's animation in its own update.
    bool updateTargetAnimation = true;
    std::vector<IKtEffectPtr> effects;

    KtEffectSprite() = default;
    ~KtEffectSprite() override;

    void init(std::shared_ptr<KtSprite> target, std::vector<IKtEffectPtr> effects = {});

    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    // The object's screen position moved by the offsets of the last draw.
    KtPoint* getScreenPosition(KtPoint* point = nullptr, KtCamera* camera = nullptr) override;

    // Sum of the offsets of the effects applied at the last draw; pooled.
    const KtPoint* effectOffset() const { return _effectOffset; }

    const char* className() const override { return "kite.addons.effects.chainable.KtEffectSprite"; }

private:
    KtPoint* _effectOffset = nullptr;

    // What the shown picture was made from: the target's frame bitmap (and
    // its version), whether effects were on, and the effects applied. While
    // all of it holds and every applied effect is still, the picture stays.
    std::weak_ptr<platform::BitmapData> _shownFrame;
    uint64_t _shownVersion = 0;
    bool _shownEnabled = false;
    std::vector<const IKtEffect*> _shownEffects;

    bool showsCurrentFrame(const platform::BitmapDataPtr& frame) const;
    void collectActiveEffects(std::vector<const IKtEffect*>& into) const;
};

} // namespace kite
