#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/QuadShading.h"
#include "platform/display/ShaderParameter.h"
#include "platform/geom/Rectangle.h"

#include <optional>

namespace platform {

// Per-vertex input of a textured triangle: target position, texture
// position in texels, and the shading of that vertex.
struct RasterVertex {
    double x = 0, y = 0;
    double u = 0, v = 0;
    ShadeParams shade;
};

// Fills triangles into a premultiplied bitmap, sampling at pixel centres
// with the top-left rule, as GL rasterises them, so both renderers cover the
// same pixels.
class SoftwareRasterizer {
public:
    SoftwareRasterizer(BitmapData& target, const std::optional<Rectangle>& clip, BlendMode blend);

    void solidTriangle(double x0, double y0, double x1, double y1, double x2, double y2, std::uint32_t premul);
    // Axis-aligned rectangles take the fast path.
    void solidRect(double x0, double y0, double x1, double y1, std::uint32_t premul);
    void texturedTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                          const BitmapData& texture, ShaderFilter filter, ShaderWrap wrap);

private:
    BitmapData& target_;
    int clipX0_, clipY0_, clipX1_, clipY1_;
    BlendMode blend_;
    std::uint32_t* pixels_;
    int stride_;

    template <class Blend, class Shade>
    void fill(const double* xs, const double* ys, Blend blend, Shade shade);
};

// A texel of a premultiplied bitmap at texel position (u, v), as GL samples it.
Rgba sampleTexture(const BitmapData& texture, double u, double v, ShaderFilter filter, ShaderWrap wrap);

} // namespace platform
