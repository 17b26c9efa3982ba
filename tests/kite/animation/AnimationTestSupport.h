#pragma once

#include "kite/SpriteTestSupport.h"

#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace animation_test {

// Sprite test set-up plus sprites cut into 8 x 8 frames.
class AnimationTest : public sprite_test::SpriteTest {
protected:
    // A sprite with numFrames frames in one row.
    kite::KtSpritePtr spriteWithFrames(int numFrames) {
        auto g = gridGraphic(8 * numFrames, 8, "strip" + std::to_string(numFrames));
        auto s = kite::make<kite::KtSprite>();
        s->loadGraphic(g, true, 8, 8);
        return s;
    }
    static void setDuration(const kite::KtSpritePtr& s, int index, double seconds) {
        s->get_frames()->getByIndex(static_cast<size_t>(index))->duration = seconds;
    }
    static std::string warning(const std::string& text) { return "[WARNING] " + text; }
    // The frame index the controller shows after each of steps updates.
    static std::vector<int> indicesOver(kite::KtAnimationController& c, int steps, double elapsed) {
        std::vector<int> seen;
        for (int i = 0; i < steps; ++i) {
            c.update(elapsed);
            seen.push_back(c.get_frameIndex());
        }
        return seen;
    }
};

} // namespace animation_test
