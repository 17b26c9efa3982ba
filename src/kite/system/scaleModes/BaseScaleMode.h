#pragma once

#include "kite/util/KtHorizontalAlign.h"
#include "kite/util/KtVerticalAlign.h"

namespace kite {

class KtPoint;

// Maps the window size to the size and place at which the fixed game canvas
// (KtG::initialWidth x KtG::initialHeight) is shown. This base stretches the
// canvas over the whole window; RatioScaleMode keeps its aspect ratio.
class BaseScaleMode {
public:
    KtPoint* deviceSize; // window size, as last measured
    KtPoint* gameSize;   // shown canvas size, in window pixels
    KtPoint* scale;      // gameSize / canvas size, per axis
    KtPoint* offset;     // canvas top-left in the window
    KtHorizontalAlign horizontalAlign = KtHorizontalAlign::CENTER;
    KtVerticalAlign verticalAlign = KtVerticalAlign::CENTER;

    BaseScaleMode();
    virtual ~BaseScaleMode() = default;
    BaseScaleMode(const BaseScaleMode&) = delete;
    BaseScaleMode& operator=(const BaseScaleMode&) = delete;

    // One measurement: resets KtG::width/height to the canvas size, sizes the
    // shown canvas, then the scale and offset, then moves KtG::game.
    void onMeasure(int width, int height);
    virtual void updateGameSize(int width, int height);
    void updateDeviceSize(int width, int height);
    void updateScaleOffset();
    void updateOffsetX();
    void updateOffsetY();
    void updateGamePosition();
};

} // namespace kite
