#pragma once

#include "platform/display/PixelOps.h"
#include "platform/geom/ColorTransform.h"

#include <cstdint>

namespace platform {

// A ColorTransform prepared for per-pixel use on premultiplied pixels: the
// multipliers and offsets apply to straight colour, results are clamped to
// 0-255 and premultiplied again. A transform that only fades alpha takes an
// integer shortcut.
class ColorTransformOp {
public:
    explicit ColorTransformOp(const ColorTransform* ct);

    bool identity() const { return kind_ == Kind::IDENTITY; }

    std::uint32_t apply(std::uint32_t p) const {
        switch (kind_) {
        case Kind::IDENTITY: return p;
        case Kind::FADE: return pixel::scale(p, fade_);
        case Kind::GENERAL: break;
        }
        return general(p);
    }

    void applyRow(std::uint32_t* row, int n) const {
        if (kind_ == Kind::FADE) {
            for (int i = 0; i < n; ++i) row[i] = pixel::scale(row[i], fade_);
        } else if (kind_ == Kind::GENERAL) {
            for (int i = 0; i < n; ++i) row[i] = general(row[i]);
        }
    }

    // The transform of a straight (un-premultiplied) colour, left straight.
    std::uint32_t applyToStraight(std::uint32_t argb) const;

private:
    enum class Kind { IDENTITY, FADE, GENERAL };
    std::uint32_t general(std::uint32_t p) const;

    Kind kind_ = Kind::IDENTITY;
    std::uint32_t fade_ = 255;
    double mul_[4] = {1, 1, 1, 1}; // a, r, g, b
    double off_[4] = {0, 0, 0, 0};
};

} // namespace platform
