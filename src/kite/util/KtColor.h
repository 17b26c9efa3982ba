#pragma once

#include <cstdint>
#include <string>

namespace kite {

// A colour as one 32-bit ARGB integer: alpha in bits 24-31, then red, green,
// blue. 0xFF000000 is opaque black, 0 transparent black. Converts to and from
// uint32_t freely; channels given as fractions (0..1) become 8-bit values as
// floor(f * 255 + 0.5), clamped to 0..255.
class KtColor {
public:
    static constexpr uint32_t TRANSPARENT = 0x00000000;
    static constexpr uint32_t BLACK = 0xFF000000;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;
    static constexpr uint32_t GRAY = 0xFF808080;
    static constexpr uint32_t RED = 0xFFFF0000;
    static constexpr uint32_t GREEN = 0xFF00FF00;
    static constexpr uint32_t BLUE = 0xFF0000FF;
    static constexpr uint32_t YELLOW = 0xFFFFFF00;
    static constexpr uint32_t CYAN = 0xFF00FFFF;
    static constexpr uint32_t MAGENTA = 0xFFFF00FF;

    constexpr KtColor(uint32_t value = 0) : value_(value) {}
    constexpr operator uint32_t() const { return value_; }
    constexpr uint32_t value() const { return value_; }

    static constexpr KtColor fromRGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        return KtColor((uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue));
    }
    static KtColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
    // Hue in degrees, saturation, brightness and alpha as fractions. A hue of
    // -60 or less, or NaN, gives 0.
    static KtColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    static uint8_t channelFromFraction(double fraction);

    constexpr uint8_t get_alpha() const { return uint8_t(value_ >> 24); }
    constexpr uint8_t get_red() const { return uint8_t(value_ >> 16); }
    constexpr uint8_t get_green() const { return uint8_t(value_ >> 8); }
    constexpr uint8_t get_blue() const { return uint8_t(value_); }
    double get_alphaFloat() const { return get_alpha() / 255.0; }
    double get_redFloat() const { return get_red() / 255.0; }
    double get_greenFloat() const { return get_green() / 255.0; }
    double get_blueFloat() const { return get_blue() / 255.0; }
    constexpr uint32_t get_rgb() const { return value_ & 0x00FFFFFF; }

    // Degrees from 0 up to (not including) 360; greys give 0.
    double get_hue() const;

    // "0xAARRGGBB".
    std::string toHexString() const;

private:
    uint32_t value_;
};

} // namespace kite
