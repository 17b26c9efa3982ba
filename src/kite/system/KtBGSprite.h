#pragma once

#include "kite/KtSprite.h"

namespace kite {

// A substate's background with quads: one pixel of its own, stretched over
// each camera's visible view. The colour lives in that pixel.
class KtBGSprite : public KtSprite {
public:
    void init();
    // No alpha, on-screen or frame checks: the pixel always covers the view.
    void draw() override;

    const char* className() const override { return "kite.system.KtBGSprite"; }
};

} // namespace kite
