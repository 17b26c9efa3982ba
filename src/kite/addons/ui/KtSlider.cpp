/*
 * A slider tied to a numeric property of another object. While the mouse is held over the track,
 * update moves the handle to it, and updateValue turns the handle's position into a value, writes
 * it to the property and tells the callback. update then reads the property back and places the
 * handle and the value label from it, so the property has the last word and changes made elsewhere
 * show up too. The hit rectangle is kept apart from the sprites and has to follow each move of the
 * slider.
 */
#include "kite/addons/ui/KtSlider.h"

#include "kite/KtBasic.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtMath.h"
#include "kite/math/KtRect.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/util/KtProperty.h"
#include "kite/util/KtSpriteUtil.h"
#include "kite/util/KtStringUtil.h"

#include <cmath>
#include <cstdio>

namespace kite {

namespace {

// The track's place inside the slider. The parts, the hit rectangle and both position formulas use
// the same offsets and have to agree.
constexpr double kLeft = 7;
constexpr double kTop = 18;

std::string objectText(IKtProperties* object) {
    if (!object) return "null";
    if (auto* basic = dynamic_cast<KtBasic*>(object)) return std::string("[object ") + basic->className() + "]";
    return "[object Object]";
}

std::string colorText(uint32_t color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(color));
    return buffer;
}

void playSound(const std::optional<std::string>& key) {
    if (key && KtG::sound) KtG::sound->play(*key);
}

} // namespace

KtSlider::~KtSlider() { _bounds = KtDestroyUtil::put(_bounds); }

void KtSlider::init(IKtProperties* object, const std::string& varString, double x, double y, double minValue_,
                    double maxValue_, int32_t width, int32_t height, int32_t thickness, uint32_t color,
                    uint32_t handleColor) {
    _justClicked = _justHovered = false;
    setVariable = true;
    callback = nullptr;
    decimals = 0;
    hoverAlpha = 0.5;
    KtTypedSpriteGroup<KtSprite>::init(0, 0);
    set_x(x);
    set_y(y);
    if (minValue_ == maxValue_)
        logError("KtSlider: MinValue and MaxValue can't be the same (" + KtStringUtil::formatNumber(minValue_) + ")");
    // One place more than the more precise bound: a range of 0 to 2.5 shows its value with 2
    // decimals.
    decimals = std::max(KtMath::getDecimals(minValue_), KtMath::getDecimals(maxValue_)) + 1;
    minValue = minValue_;
    maxValue = maxValue_;
    // Set before set_varString, which looks the name up on it. The object is not owned and must
    // outlive its use here.
    _object = object;
    set_varString(varString);
    _width = width;
    _height = height;
    _thickness = thickness;
    _color = color;
    _handleColor = handleColor;
    createSlider();
}

const std::string& KtSlider::set_varString(const std::string& name) {
    try {
        if (!_object) throw KtError("no object");
        // A trial read whose result is dropped: a path that does not resolve throws and is
        // rejected now, not at each update.
        resolvePropertyPath(*_object, name).read();
        varString_ = name;
    } catch (const std::exception&) {
        logError("Could not create KtSlider - '" + name + "' is not a valid field of '" + objectText(_object) + "'");
        // With no name stored, readVariable and writeVariable do nothing. The caller still gets
        // back the name it passed.
        varString_ = std::nullopt;
    }
    return name;
}

// Empty when there is no variable, when reading throws or when the result is NaN; update then
// keeps the last value.
std::optional<double> KtSlider::readVariable() const {
    if (!varString_ || !_object) return std::nullopt;
    try {
        double read = resolvePropertyPath(*_object, *varString_).read();
        if (std::isnan(read)) return std::nullopt;
        return read;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void KtSlider::writeVariable(double newValue) {
    if (!varString_ || !_object) return;
    try {
        resolvePropertyPath(*_object, *varString_).write(newValue);
    } catch (const std::exception& e) {
        logError(std::string("KtSlider: ") + e.what());
    }
}

void KtSlider::createSlider() {
    offset->set(kLeft, kTop);
    _bounds = KtDestroyUtil::put(_bounds);
    // In absolute coordinates, unlike the parts below, which are placed relative to the slider.
    _bounds = KtRect::get(get_x() + kLeft, get_y() + kTop, _width, _height);

    body = make<KtSprite>(kLeft, kTop);
    // The key names everything the drawing depends on, so that only sliders with the same size,
    // colour and thickness can share the cached graphic.
    std::string key = "slider:W=" + std::to_string(_width) + "H=" + std::to_string(_height) + "C=" +
                      colorText(_color) + "T=" + std::to_string(_thickness);
    body->makeGraphic(_width, _height, 0, false, key);
    LineStyleOptions line;
    line.color = _color;
    line.thickness = _thickness;
    KtSpriteUtil::drawLine(body.get(), 0, _height / 2.0, _width, _height / 2.0, &line);

    handle = make<KtSprite>(kLeft, kTop);
    handle->makeGraphic(_thickness, _height, _handleColor);

    const double row = _height + 21;
    nameLabel = make<KtText>(kLeft, 0, _width, varString_);
    valueLabel = make<KtText>(kLeft, row, _width);
    // The 100 wide labels are centred on the ends of the track: this one spans -43 to 57, around
    // kLeft at 7.
    minLabel = make<KtText>(kLeft - 50, row, 100, KtStringUtil::formatNumber(minValue));
    maxLabel = make<KtText>(kLeft + _width - 50, row, 100, KtStringUtil::formatNumber(maxValue));
    for (const auto& label : {nameLabel, valueLabel, minLabel, maxLabel}) label->set_alignment("center");
    valueLabel->set_color(_handleColor);
    nameLabel->set_color(_color);
    minLabel->set_color(_color);
    maxLabel->set_color(_color);

    add(body);
    add(handle);
    add(nameLabel);
    add(valueLabel);
    add(minLabel);
    add(maxLabel);
}

// The handle's place as a fraction of the way it can travel. With a track of 100, a handle of 10
// and the slider at 0, a handle at 52 gives (52 - 7) / 90 = 0.5. The pointer can go beyond that
// way, up to 107, which is capped to 1.
double KtSlider::get_relativePos() const {
    if (!handle) return 0;
    double span = _width - handle->get_width();
    double pos = (handle->get_x() - get_x() - kLeft) / span;
    // A track no wider than its handle has no span: the handle sits at the start.
    if (!std::isfinite(pos)) return 0;
    return pos > 1 ? 1 : pos;
}

// The reverse of get_relativePos: on the same slider a value of 5 in 0 to 10 gives 7 + 90 * 0.5 =
// 52. Values outside the range are held at the ends of the track, so 12 gives 107 instead of 115.
double KtSlider::get_expectedPos() const {
    double left = get_x() + kLeft;
    if (!handle) return left;
    // An empty range has no place for any value: the left end.
    if (maxValue == minValue) return left;
    double pos = left + (_width - handle->get_width()) * (value - minValue) / (maxValue - minValue);
    if (std::isnan(pos)) return left;
    double right = left + _width;
    return pos < left ? left : pos > right ? right : pos;
}

void KtSlider::update(double elapsed) {
    if (!handle || !_bounds) {
        KtTypedSpriteGroup<KtSprite>::update(elapsed);
        return;
    }
    if (KtMath::mouseInKtRect(false, _bounds)) {
        // A hoverAlpha of 1 switches the dimming off and leaves an alpha set from outside alone.
        if (hoverAlpha != 1) set_alpha(hoverAlpha);
        if (hoverSound && !_justHovered) playSound(hoverSound);
        _justHovered = true;
        const auto& mouse = KtG::get_mouse();
        if (mouse && mouse->get_pressed()) {
            handle->set_x(mouse->screenX);
            updateValue();
            if (clickSound && !_justClicked) {
                playSound(clickSound);
                // Stays set until the button is seen up over the track, so one press plays the
                // sound once however long the drag.
                _justClicked = true;
            }
        } else {
            _justClicked = false;
        }
    } else {
        if (hoverAlpha != 1) set_alpha(1);
        _justHovered = false;
    }
    if (!handle) return; // the callback destroyed the slider
    // Read after the drag, so the handle settles where the property says. With setVariable off, it
    // goes back unless the callback changed the property.
    if (auto read = readVariable()) value = *read;
    double expected = get_expectedPos();
    if (handle->get_x() != expected) handle->set_x(expected);
    valueLabel->set_text(KtStringUtil::formatNumber(KtMath::roundDecimal(value, decimals)));
    KtTypedSpriteGroup<KtSprite>::update(elapsed);
}

void KtSlider::updateValue() {
    double pos = get_relativePos();
    // A mouse held still writes nothing and calls nothing, so it does not overwrite a value set
    // elsewhere meanwhile.
    if (_lastPos == pos) return;
    // A position of 0.25 in a range of -10 to 10 writes 0.25 * 20 - 10 = -5.
    if (setVariable && varString_) writeVariable(pos * (maxValue - minValue) + minValue);
    _lastPos = pos;
    if (callback) {
        // A copy, so the running function survives a callback that replaces callback. No member is
        // touched after the call, since it may have destroyed the slider.
        auto run = callback;
        run(pos);
    }
}

// A text left out hides its label and keeps the old wording.
void KtSlider::setTexts(const std::optional<std::string>& name, bool showValue, const std::optional<std::string>& min,
                        const std::optional<std::string>& max, int32_t size) {
    // The labels are made and destroyed together, so this one stands for all four.
    if (!nameLabel) return;
    if (name) nameLabel->set_text(*name);
    nameLabel->set_visible(name.has_value());
    if (min) minLabel->set_text(*min);
    minLabel->set_visible(min.has_value());
    if (max) maxLabel->set_text(*max);
    maxLabel->set_visible(max.has_value());
    valueLabel->set_visible(showValue);
    for (const auto& label : {nameLabel, valueLabel, minLabel, maxLabel}) label->set_size(size);
}

void KtSlider::placeBounds() {
    // init sets the position before createSlider has made the rectangle, and destroy gives it
    // back.
    if (!_bounds) return;
    _bounds->x = get_x() + kLeft;
    _bounds->y = get_y() + kTop;
    _bounds->width = _width;
    _bounds->height = _height;
}

double KtSlider::set_x(double v) {
    KtTypedSpriteGroup<KtSprite>::set_x(v);
    placeBounds();
    return get_x();
}

double KtSlider::set_y(double v) {
    KtTypedSpriteGroup<KtSprite>::set_y(v);
    placeBounds();
    return get_y();
}

void KtSlider::destroy() {
    // The handle becomes null here, which is how update notices that a callback destroyed the
    // slider.
    for (auto* member : {&body, &handle}) *member = KtDestroyUtil::destroy(*member);
    for (auto* label : {&minLabel, &maxLabel, &nameLabel, &valueLabel}) *label = KtDestroyUtil::destroy(*label);
    _bounds = KtDestroyUtil::put(_bounds);
    KtTypedSpriteGroup<KtSprite>::destroy();
}

} // namespace kite
