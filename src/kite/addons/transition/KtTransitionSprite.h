#pragma once

#include "kite/KtSprite.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionStatus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kite {

// One tile of a tile transition: it waits for its delay after start, then
// plays its animation from the empty frame to the full square ("in") or
// back ("out") and ends showing the full or the empty frame.
class KtTransitionSprite : public KtSprite {
public:
    // No status: what a tile has before it is started and after its delay.
    static constexpr int32_t NO_STATUS = -1;

    double _delay = 0;
    double _count = 0;
    bool _starting = true;
    // The current animation has ended (guards onFinishAnim).
    bool _finished = false;
    // The picture shown or being animated towards.
    int32_t status = TransitionStatus::FULL;
    // Taken when the delay has passed; NO_STATUS outside that wait.
    int32_t _newStatus = NO_STATUS;

    // Null graphic: the engine's diamond sheet, in 32 x 32 frames whatever
    // the sizes given. Sizes of 0 or less count as 32.
    void init(double x = 0, double y = 0, double delay = 0,
              const std::optional<TransitionTileAsset>& graphic = std::nullopt, int32_t frameWidth = 32,
              int32_t frameHeight = 32, int32_t frameRate = 40);

    void start(int32_t status);
    // Plays the status's animation ("in", "out", "empty" or "full"). A tile
    // whose sheet gives no animation to play for IN or OUT reaches the end
    // picture at once, so that its transition still ends.
    void setStatus(int32_t status);
    void onFinishAnim(const std::optional<std::string>& name);
    void onTime();
    void update(double elapsed) override;
    // A tile without a sheet shows nothing (rather than the default image).
    void draw() override;

    // The graphic a tile asset names, through the graphic cache; null when it
    // cannot be loaded (the cache logs why).
    static KtGraphicPtr loadSheet(const TransitionTileAsset& asset);

    const char* className() const override { return "kite.addons.transition.KtTransitionSprite"; }

private:
    void listenForAnimationEnd();
    bool isPlaying(const std::string& name) const;
};

} // namespace kite
