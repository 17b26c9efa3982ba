#pragma once

// One functor per blend mode, combining a premultiplied source pixel s with
// a premultiplied destination pixel d. The bitmap loops are templates over
// these, so the mode is chosen once per span, not per pixel.
//
// The separable modes follow the usual compositing form
//   co = cs (1 - ad) + cd (1 - as) + as ad B(Cs, Cd),   ao = as + ad - as ad
// worked out on premultiplied integers (all sums stay within 255 * 255).

#include "platform/display/PixelOps.h"

#include <cstdint>

namespace platform::blend {

using pixel::alpha;
using pixel::div255;
using pixel::pack;

inline constexpr std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

inline constexpr std::uint32_t unionAlpha(std::uint32_t sa, std::uint32_t da) { return sa + da - div255(sa * da); }

// Applies f(cs, cd, sa, da) -> premultiplied colour to the three colour channels.
template <class F> inline constexpr std::uint32_t separable(std::uint32_t s, std::uint32_t d, F f) {
    std::uint32_t sa = alpha(s), da = alpha(d);
    std::uint32_t ao = unionAlpha(sa, da);
    std::uint32_t r = std::min(ao, f(channel(s, 16), channel(d, 16), sa, da));
    std::uint32_t g = std::min(ao, f(channel(s, 8), channel(d, 8), sa, da));
    std::uint32_t b = std::min(ao, f(channel(s, 0), channel(d, 0), sa, da));
    return pack(ao, r, g, b);
}

// The colour terms outside B: cs (1 - ad) + cd (1 - as), scaled by 255.
inline constexpr std::uint32_t outside(std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
    return cs * (255 - da) + cd * (255 - sa);
}

struct Normal {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const { return pixel::sourceOver(s, d); }
};

struct Add {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t, std::uint32_t) {
            return std::min<std::uint32_t>(255, cs + cd);
        });
    }
};

struct Multiply {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
            return div255(outside(cs, cd, sa, da) + cs * cd);
        });
    }
};

struct Screen {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t, std::uint32_t) {
            return cs + cd - div255(cs * cd);
        });
    }
};

struct Subtract {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
            std::uint32_t a = cd * sa, b = cs * da;
            return div255(outside(cs, cd, sa, da) + (a > b ? a - b : 0));
        });
    }
};

struct Difference {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
            std::uint32_t a = cs * da, b = cd * sa;
            return div255(outside(cs, cd, sa, da) + (a > b ? a - b : b - a));
        });
    }
};

struct Lighten {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
            return div255(outside(cs, cd, sa, da) + std::max(cs * da, cd * sa));
        });
    }
};

struct Darken {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
            return div255(outside(cs, cd, sa, da) + std::min(cs * da, cd * sa));
        });
    }
};

// B = hard light of (top, bottom); overlay is hard light with the layers swapped.
inline constexpr std::uint32_t hardLightTerm(std::uint32_t ct, std::uint32_t cb, std::uint32_t ta, std::uint32_t ba) {
    if (2 * ct <= ta) return div255(2 * ct * cb);
    std::uint32_t full = ta * ba, rest = 2 * (ta - ct) * (ba - cb);
    return div255(full > rest ? full - rest : 0);
}

struct HardLight {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
            return div255(outside(cs, cd, sa, da)) + hardLightTerm(cs, cd, sa, da);
        });
    }
};

struct Overlay {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        return separable(s, d, [](std::uint32_t cs, std::uint32_t cd, std::uint32_t sa, std::uint32_t da) {
            return div255(outside(cs, cd, sa, da)) + hardLightTerm(cd, cs, da, sa);
        });
    }
};

// The destination keeps only as much as the source's alpha covers.
struct Alpha {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const { return pixel::scale(d, alpha(s)); }
};

// The destination loses as much as the source's alpha covers.
struct Erase {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const { return pixel::scale(d, 255 - alpha(s)); }
};

// The destination's colour inverted where the source covers it.
struct Invert {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
        std::uint32_t sa = alpha(s), da = alpha(d);
        auto inv = [&](int shift) {
            std::uint32_t cd = channel(d, shift);
            return div255(cd * (255 - sa) + (da - cd) * sa);
        };
        return pack(da, inv(16), inv(8), inv(0));
    }
};

} // namespace platform::blend
