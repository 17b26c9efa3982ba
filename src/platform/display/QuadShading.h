#pragma once

#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

// The default shader's colour maths on the CPU, for the software renderer
// and for checking the GL path: sample premultiplied, apply the vertex
// alpha and (optionally) a colour multiplier and offset (offsets 0..1).
struct ShadeParams {
    bool hasTransform = true;
    bool useColor = false;
    float alpha = 1;
    float mult[4] = {1, 1, 1, 1};
    float off[4] = {0, 0, 0, 0};
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba unpackPremultiplied(std::uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return {((p >> 16) & 0xFF) * k, ((p >> 8) & 0xFF) * k, (p & 0xFF) * k, (p >> 24) * k};
}

inline std::uint32_t packPremultiplied(const Rgba& c) {
    auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::uint32_t a = q(c.a);
    // Colour never exceeds alpha in premultiplied form.
    std::uint32_t r = std::min(q(c.r), a), g = std::min(q(c.g), a), b = std::min(q(c.b), a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline Rgba shadeTexel(Rgba c, const ShadeParams& s) {
    if (!s.hasTransform) return c;
    if (c.a == 0.0f) return {};
    if (!s.useColor) return {c.r * s.alpha, c.g * s.alpha, c.b * s.alpha, c.a * s.alpha};
    Rgba u{c.r / c.a, c.g / c.a, c.b / c.a, c.a};
    u.r = std::clamp(s.off[0] + u.r * s.mult[0], 0.0f, 1.0f);
    u.g = std::clamp(s.off[1] + u.g * s.mult[1], 0.0f, 1.0f);
    u.b = std::clamp(s.off[2] + u.b * s.mult[2], 0.0f, 1.0f);
    u.a = std::clamp(s.off[3] + u.a * s.mult[3], 0.0f, 1.0f);
    if (u.a <= 0.0f) return {};
    float k = u.a * s.alpha;
    return {u.r * k, u.g * k, u.b * k, k};
}

// The platform's own shading of a display object's colour transform: the
// alpha multiplier alone folds into the vertex alpha.
inline ShadeParams platformShade(const ColorTransform& ct) {
    ShadeParams s;
    bool onlyAlpha = ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 &&
                     ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
    if (onlyAlpha) {
        s.alpha = static_cast<float>(ct.alphaMultiplier);
        return s;
    }
    s.useColor = true;
    s.alpha = 1;
    s.mult[0] = static_cast<float>(ct.redMultiplier);
    s.mult[1] = static_cast<float>(ct.greenMultiplier);
    s.mult[2] = static_cast<float>(ct.blueMultiplier);
    s.mult[3] = static_cast<float>(ct.alphaMultiplier);
    s.off[0] = static_cast<float>(ct.redOffset / 255.0);
    s.off[1] = static_cast<float>(ct.greenOffset / 255.0);
    s.off[2] = static_cast<float>(ct.blueOffset / 255.0);
    s.off[3] = static_cast<float>(ct.alphaOffset / 255.0);
    return s;
}

// A solid fill colour through a colour transform, premultiplied.
inline Rgba solidColor(std::uint32_t rgb, double alpha, const ColorTransform& ct) {
    auto ch = [](double v, double m, double o) { return std::clamp((v * m + o) / 255.0, 0.0, 1.0); };
    double r = ch((rgb >> 16) & 0xFF, ct.redMultiplier, ct.redOffset);
    double g = ch((rgb >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset);
    double b = ch(rgb & 0xFF, ct.blueMultiplier, ct.blueOffset);
    double a = std::clamp(alpha * ct.alphaMultiplier + ct.alphaOffset / 255.0, 0.0, 1.0);
    return {static_cast<float>(r * a), static_cast<float>(g * a), static_cast<float>(b * a), static_cast<float>(a)};
}

} // namespace platform
