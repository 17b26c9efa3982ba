#pragma once

#include "game/PreloaderEye.h"
#include "kite/system/KtBasePreloader.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

#include <memory>

namespace game {

// The loading screen: a purple-to-pink gradient, the lilac body rising from
// the bottom, a gem through whose facets a bar fills, two eyes that follow
// the mouse and "Loading..." across the top. It stays up for at least one
// second, the bar filling no faster than over that second, and until the
// asset libraries have loaded, the bar showing how many have. Laid out in
// stage pixels.
class Preloader : public kite::KtBasePreloader {
public:
    static constexpr double MIN_DISPLAY_TIME = 1;

    std::shared_ptr<platform::Sprite> buffer;
    std::shared_ptr<platform::Shape> bg;
    std::shared_ptr<platform::Shape> body;
    std::shared_ptr<platform::Bitmap> gemMask;
    std::shared_ptr<platform::Shape> barBack;
    std::shared_ptr<platform::Shape> barFront;
    std::shared_ptr<PreloaderEye> eyeLeft;
    std::shared_ptr<PreloaderEye> eyeRight;
    std::shared_ptr<platform::TextField> text;
    // y of the bar's bottom and its full height.
    double barStartY = 0;
    double barHeight = 100;

    void init();

    void create() override;
    void update(double percent) override;
    void destroy() override;
    // The asset libraries' progress: loaded of total.
    void onUpdate(int32_t loaded, int32_t total) override;

    const char* className() const override { return "Preloader"; }
};

} // namespace game
