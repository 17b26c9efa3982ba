/*
 * Keeps a colour as three numbers and shows each on a slider of its own. A slider writes its
 * number through findProperty and then runs its callback; the handlers ignore the position they
 * are given and read the fields, so the field has to be written first. From there updateSat and
 * updateBri repaint the tracks that depend on the changed number, and updateHandle tints the
 * handles. Setting a colour from code takes the same redraw path after splitting it into the
 * fields.
 */
#include "game/creator/ColorPicker.h"

#include "kite/KtMake.h"
#include "kite/math/KtNumeric.h"
#include "kite/text/KtText.h"
#include "kite/util/KtColor.h"
#include "kite/util/KtGradient.h"
#include "kite/util/KtProperty.h"
#include "kite/util/KtSpriteUtil.h"

#include <algorithm>
#include <cmath>

namespace creator {

namespace {

constexpr int32_t kThickness = 3;

} // namespace

// With 0xFF804020 the largest channel is 128 and the smallest 32, so the saturation is (128 - 32)
// / 128 = 0.75 and the brightness 128 / 255, about 0.5.
HsbColour ColorPicker::split(uint32_t colour) {
    kite::KtColor c(colour);
    double r = c.get_redFloat(), g = c.get_greenFloat(), b = c.get_blueFloat();
    double top = std::max({r, g, b});
    double bottom = std::min({r, g, b});
    HsbColour hsb;
    hsb.hue = c.get_hue();
    // Black has no saturation; 0 / 0 would poison every colour made from it.
    hsb.saturation = top > 0 ? (top - bottom) / top : 0;
    hsb.brightness = top;
    return hsb;
}

uint32_t ColorPicker::compose(double hue, double saturation, double brightness) {
    return kite::KtColor::fromHSB(hue, saturation, brightness, 1);
}

void ColorPicker::init(uint32_t colour, double x, double y, double width, double height) {
    KtTypedGroup::init();
    // A slider takes a quarter of the height but the rows are a third apart: a height of 120 gives
    // sliders of 30 every 40 pixels, with 10 between them.
    int32_t sliderHeight = kite::roundToInt32(height * 0.25);
    double step = kite::roundToInt32(height / 3);
    // The fields come first, since updateSat and updateBri below paint from them.
    splitIntoFields(colour);

    hue = makeSlider("colorHue", x, y, 360, width, sliderHeight, 0xFFFF0000u);
    // The rainbow: 360 strips, each at least a pixel wide, a later one over
    // the one before, so the track has no gaps.
    kite::KtSprite* track = hue->body.get();
    double u = track->get_width() / 360;
    for (int i = 0; i < 360; ++i) {
        // At a track width of 540, u is 1.5 and each strip is 2 wide: strip 1 starts at 1, strip 2
        // at 3, and the last at 538, ending exactly at 540.
        kite::KtSpriteUtil::drawRect(track, std::floor(u * i), 0, std::ceil(u), track->get_height(),
                                     compose(i, 1, 1));
    }
    hue->callback = [this](double position) { onHue(position); };
    add(hue);

    sat = makeSlider("colorSat", x, y + step, 1, width, sliderHeight, 0xFF00FF00u);
    updateSat();
    sat->callback = [this](double position) { onSat(position); };
    add(sat);

    bri = makeSlider("colorBri", x, y + 2 * step, 1, width, sliderHeight, 0xFF0000FFu);
    updateBri();
    bri->callback = [this](double position) { onBri(position); };
    add(bri);
}

std::shared_ptr<kite::KtSlider> ColorPicker::makeSlider(const char* field, double x, double y, double max,
                                                         double width, int32_t height, uint32_t colour) {
    // The slider gets the picker as its property owner together with a field name, which must be
    // one that findProperty knows.
    auto slider = kite::make<kite::KtSlider>(static_cast<kite::IKtProperties*>(this), std::string(field), x, y, 0.0,
                                             max, kite::roundToInt32(width), height, kThickness, colour, 0xFFFFFFFFu);
    for (const auto& label : {slider->minLabel, slider->maxLabel, slider->nameLabel, slider->valueLabel})
        if (label) label->set_visible(false);
    return slider;
}

void ColorPicker::splitIntoFields(uint32_t colour) {
    HsbColour hsb = split(colour);
    colorHue = hsb.hue;
    colorSat = hsb.saturation;
    colorBri = hsb.brightness;
}

uint32_t ColorPicker::get_colour() const { return compose(colorHue, colorSat, colorBri); }

// Works before init and after destroy too: the sliders are then null and only the fields change.
// The result is the argument itself, not the colour composed again from the fields.
uint32_t ColorPicker::set_colour(uint32_t colour) {
    splitIntoFields(colour);
    if (hue) updateHandle(*hue, compose(colorHue, 1, 1));
    updateSat();
    updateBri();
    return colour;
}

void ColorPicker::onHue(double) {
    // The hue handle follows the pure hue, as its track does, so saturation and brightness don't
    // affect it. Both other tracks are built on the hue and need repainting.
    if (hue) updateHandle(*hue, compose(colorHue, 1, 1));
    updateSat();
    updateBri();
}

// Each slider's own track does not depend on its own value: only the other
// track is redrawn.
void ColorPicker::onSat(double) {
    updateBri();
    // The saturation track stays as it is, but its handle shows the whole colour and so has to be
    // tinted again.
    if (sat) updateHandle(*sat, get_colour());
}

void ColorPicker::onBri(double) {
    updateSat();
    if (bri) updateHandle(*bri, get_colour());
}

void ColorPicker::drawGradient(kite::KtSlider& slider, uint32_t left, uint32_t right) {
    kite::KtSprite* track = slider.body.get();
    if (!track) return;
    // Both end colours come from compose and are opaque, so the new gradient fully covers the one
    // painted before.
    kite::KtGradient::overlayGradientOnKtSprite(track, kite::roundToInt32(track->get_width()),
                                                kite::roundToInt32(track->get_height()), {left, right}, 0, 0, 1, 0,
                                                true);
}

void ColorPicker::updateSat() {
    if (!sat) return;
    // The track is painted for the nearest whole degree, 201 for a hue of 200.6, while the handle
    // below uses the exact hue.
    double wholeHue = kite::roundToInt32(colorHue);
    drawGradient(*sat, compose(wholeHue, 0, colorBri), compose(wholeHue, 1, colorBri));
    updateHandle(*sat, get_colour());
}

void ColorPicker::updateBri() {
    if (!bri) return;
    double wholeHue = kite::roundToInt32(colorHue);
    drawGradient(*bri, compose(wholeHue, colorSat, 0), compose(wholeHue, colorSat, 1));
    updateHandle(*bri, get_colour());
}

void ColorPicker::updateHandle(kite::KtSlider& slider, uint32_t colour) {
    if (!slider.handle) return;
    kite::KtColor c(colour);
    // The handle is white, so the multipliers become its colour: pure red gives 0, 1, 1 and a cyan
    // handle.
    slider.handle->setColorTransform((255 - c.get_red()) / 255.0, (255 - c.get_green()) / 255.0,
                                     (255 - c.get_blue()) / 255.0, 1);
}

void ColorPicker::destroy() {
    // The sliders call back into the picker: cut them off first.
    for (const auto& slider : {hue, sat, bri})
        if (slider) slider->callback = nullptr;
    KtTypedGroup::destroy();
    // With the pointers null, the guards in the update methods turn later calls into no-ops.
    hue = sat = bri = nullptr;
}

kite::KtPropertyRef ColorPicker::findProperty(std::string_view name) {
    using Table = kite::KtPropertyTable<ColorPicker>;
    // Built once and shared by all pickers: it holds member pointers, and the object is supplied
    // at the lookup.
    static const Table table{
        Table::number("colorHue", &ColorPicker::colorHue),
        Table::number("colorSat", &ColorPicker::colorSat),
        Table::number("colorBri", &ColorPicker::colorBri),
    };
    if (auto found = table.find(this, name)) return found;
    return KtTypedGroup::findProperty(name);
}

} // namespace creator
