#pragma once

// Per-pixel arithmetic on premultiplied ARGB32, inline so the bitmap loops
// stay free of calls. Products of two 8-bit values are divided by 255 with
// correct rounding (div255).

#include <algorithm>
#include <cstdint>

namespace platform::pixel {

inline constexpr std::uint32_t alpha(std::uint32_t p) { return p >> 24; }
inline constexpr std::uint32_t red(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline constexpr std::uint32_t green(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline constexpr std::uint32_t blue(std::uint32_t p) { return p & 0xFF; }
inline constexpr std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// round(x / 255) for x in [0, 255 * 255].
inline constexpr std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline constexpr std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = alpha(argb);
    if (a == 255) return argb;
    if (a == 0) return 0;
    return pack(a, div255(red(argb) * a), div255(green(argb) * a), div255(blue(argb) * a));
}

inline constexpr std::uint32_t unpremultiplyChannel(std::uint32_t c, std::uint32_t a) {
    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
}

inline constexpr std::uint32_t unpremultiply(std::uint32_t p) {
    std::uint32_t a = alpha(p);
    if (a == 255) return p;
    if (a == 0) return 0;
    return pack(a, unpremultiplyChannel(red(p), a), unpremultiplyChannel(green(p), a),
                unpremultiplyChannel(blue(p), a));
}

// div255 of two 16-bit lanes at once (bits 0-15 and 16-31), each lane at most
// 255 * 255; gives the two 8-bit results in bits 0-7 and 16-23.
inline constexpr std::uint32_t div255Lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every channel (alpha included) times m / 255, rounded like div255.
inline constexpr std::uint32_t scaleLanes(std::uint32_t p, std::uint32_t m) {
    std::uint32_t rb = div255Lanes((p & 0x00FF00FFu) * m);
    std::uint32_t ag = div255Lanes(((p >> 8) & 0x00FF00FFu) * m);
    return rb | (ag << 8);
}

// Every channel (alpha included) scaled by m / 255: fades a premultiplied pixel.
inline constexpr std::uint32_t scale(std::uint32_t p, std::uint32_t m) {
    if (m == 255) return p;
    if (m == 0) return 0;
    return scaleLanes(p, m);
}

// An opaque pixel of the same straight colour (what an opaque bitmap keeps).
inline constexpr std::uint32_t opaque(std::uint32_t p) { return unpremultiply(p) | 0xFF000000u; }

inline constexpr std::uint32_t sourceOver(std::uint32_t s, std::uint32_t d) {
    std::uint32_t sa = alpha(s);
    if (sa == 255) return s;
    if (sa == 0) return d;
    // No channel carries: s <= sa per channel and the scaled d <= 255 - sa.
    return s + scaleLanes(d, 255 - sa);
}

} // namespace platform::pixel
