/*
 * Sorts a colour transform into one of three kinds at construction, so that per-pixel calls do
 * only the arithmetic that kind needs. The general kind takes a premultiplied pixel to straight
 * colour, applies multipliers and offsets there, and premultiplies the result.
 */
#include "platform/display/ColorTransformOp.h"

namespace platform {

namespace {

std::uint32_t clampByte(double v) {
    // Written as a negation so that NaN also gives 0 and never reaches the integer cast.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint32_t>(v + 0.5);
}

} // namespace

ColorTransformOp::ColorTransformOp(const ColorTransform* ct) {
    if (!ct || ct->isIdentity()) return;
    const ColorTransform& t = *ct;
    bool onlyAlpha = t.redMultiplier == 1 && t.greenMultiplier == 1 && t.blueMultiplier == 1 && t.redOffset == 0 &&
                     t.greenOffset == 0 && t.blueOffset == 0 && t.alphaOffset == 0;
    // A multiplier outside 0 to 1 has no 0-255 factor and goes the general way; 0.5 becomes 127.5
    // and rounds to a fade_ of 128.
    if (onlyAlpha && t.alphaMultiplier >= 0 && t.alphaMultiplier <= 1) {
        kind_ = Kind::FADE;
        fade_ = clampByte(t.alphaMultiplier * 255);
        return;
    }
    kind_ = Kind::GENERAL;
    mul_[0] = t.alphaMultiplier;
    mul_[1] = t.redMultiplier;
    mul_[2] = t.greenMultiplier;
    mul_[3] = t.blueMultiplier;
    off_[0] = t.alphaOffset;
    off_[1] = t.redOffset;
    off_[2] = t.greenOffset;
    off_[3] = t.blueOffset;
}

std::uint32_t ColorTransformOp::general(std::uint32_t p) const {
    return pixel::premultiply(applyToStraight(pixel::unpremultiply(p)));
}

std::uint32_t ColorTransformOp::applyToStraight(std::uint32_t s) const {
    if (kind_ == Kind::IDENTITY) return s;
    // Straight colour does not depend on alpha, so only the top byte changes: alpha 200 with a
    // fade_ of 128 gives 100.
    if (kind_ == Kind::FADE) return (s & 0xFFFFFF) | pixel::div255(pixel::alpha(s) * fade_) << 24;
    std::uint32_t a = clampByte(pixel::alpha(s) * mul_[0] + off_[0]);
    std::uint32_t r = clampByte(pixel::red(s) * mul_[1] + off_[1]);
    std::uint32_t g = clampByte(pixel::green(s) * mul_[2] + off_[2]);
    std::uint32_t b = clampByte(pixel::blue(s) * mul_[3] + off_[3]);
    return pixel::pack(a, r, g, b);
}

} // namespace platform
