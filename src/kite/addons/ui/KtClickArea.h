#pragma once

#include "kite/KtObject.h"
#include "kite/util/KtStageListener.h"

#include <cstdint>
#include <functional>

namespace platform {
class Event;
} // namespace platform

namespace kite {

class KtCamera;
class KtPoint;

// An invisible rectangle that clicks like a button: one callback, the left
// mouse button, no label, no sound. Fixed on the screen (scroll factor 0).
// Its stage listener is added by the first update, so an area that is never
// updated never clicks.
//
//   auto area = kite::make<KtClickArea>(40, 200, 500, 300, [] { enterKitchen(); });
//   if (area->status != KtClickArea::NORMAL) showOutline();
class KtClickArea : public KtObject {
public:
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGHLIGHT = 1;
    static constexpr int32_t PRESSED = 2;

    std::function<void()> onUp;
    int32_t status = NORMAL;

    KtClickArea() = default;
    ~KtClickArea() override = default;

    void init(double x = 0, double y = 0, double width = 80, double height = 20, std::function<void()> onUp = nullptr);

    void update(double elapsed) override;
    void destroy() override;

    // The status from the mouse, over every camera of the area.
    void updateButton();
    // One camera's test; true when the point is off the area.
    bool updateButtonStatus(KtPoint* point, KtCamera* camera, bool justPressed);
    // The stage's "mouseUp": fires the click while the area is pressed.
    void onMouseUp(platform::Event& event);

    bool initialized() const { return _initialized; }
    const char* className() const override { return "kite.addons.ui.KtClickArea"; }

private:
    bool _initialized = false;
    KtStageListener upListener_;
};

} // namespace kite
