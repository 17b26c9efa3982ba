#pragma once

#include "kite/addons/ui/KtSlider.h"
#include "kite/group/KtTypedGroup.h"

#include <cstdint>
#include <memory>

namespace creator {

// Hue (degrees, 0 to 360), saturation and brightness (0 to 1).
struct HsbColour {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};

// The creator's picker for the tint of new parts: hue, saturation and
// brightness sliders, one under the other, each track showing the colours it
// can reach and each handle tinted with the inverse of its colour. The
// sliders write the three fields by name and call back into the picker.
class ColorPicker : public kite::KtTypedGroup<kite::KtSlider> {
public:
    double colorHue = 0;
    double colorSat = 0;
    double colorBri = 0;
    std::shared_ptr<kite::KtSlider> hue;
    std::shared_ptr<kite::KtSlider> sat;
    std::shared_ptr<kite::KtSlider> bri;

    // (x, y) is the hue slider's top-left; the three share width x height.
    void init(uint32_t colour, double x, double y, double width, double height);

    // The opaque colour of the three fields.
    uint32_t get_colour() const;
    // Splits the colour into the three fields and redraws tracks and handles.
    uint32_t set_colour(uint32_t colour);

    // The saturation track: grey to the full colour at the current hue and
    // brightness.
    void updateSat();
    // The brightness track: black to the full brightness at the current hue
    // and saturation.
    void updateBri();
    // Tints the slider's white handle with the inverse of colour.
    void updateHandle(kite::KtSlider& slider, uint32_t colour);

    void destroy() override;

    // The colour's hue (KtColor's), saturation and brightness; the alpha
    // byte is ignored. Black has saturation 0.
    static HsbColour split(uint32_t colour);
    // The opaque colour of those three.
    static uint32_t compose(double hue, double saturation, double brightness);

    kite::KtPropertyRef findProperty(std::string_view name) override;
    const char* className() const override { return "creator.ColorPicker"; }

private:
    void splitIntoFields(uint32_t colour);
    void onHue(double);
    void onSat(double);
    void onBri(double);
    std::shared_ptr<kite::KtSlider> makeSlider(const char* field, double x, double y, double max, double width,
                                               int32_t height, uint32_t colour);
    void drawGradient(kite::KtSlider& slider, uint32_t left, uint32_t right);
};

} // namespace creator
