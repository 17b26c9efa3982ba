#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/GraphicsTypes.h"
#include "platform/display/Shader.h"
#include "platform/geom/Matrix.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// A shader's sources and its values as they were at beginShaderFill.
struct ShaderSnapshot {
    std::shared_ptr<const ShaderSource> source;
    ShaderData data;
};

struct SolidFill {
    std::uint32_t rgb = 0;
    double alpha = 1;
};

struct GradientFill {
    GradientType type = GradientType::LINEAR;
    std::vector<std::uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    Matrix matrix;
    SpreadMethod spread = SpreadMethod::PAD;
    InterpolationMethod interpolation = InterpolationMethod::RGB;
    double focalPointRatio = 0;
};

struct BitmapFill {
    BitmapDataPtr bitmap;
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;
};

struct ShaderFill {
    std::shared_ptr<const ShaderSnapshot> shader;
    Matrix matrix;
};

using Fill = std::variant<SolidFill, GradientFill, BitmapFill, ShaderFill>;

struct LineStyle {
    double thickness = 0;
    std::uint32_t rgb = 0;
    double alpha = 1;
    bool pixelHinting = false;
    LineScaleMode scaleMode = LineScaleMode::NORMAL;
    CapsStyle caps = CapsStyle::ROUND;
    JointStyle joints = JointStyle::ROUND;
    double miterLimit = 3;
};

// Quad batch: region i is rects[4i..4i+3] of the fill's texture, placed by
// the matrix transforms[6i..6i+5] (or a translation when two per quad).
// Indices, when given, are resolved at recording: rects holds one region per quad.
struct QuadBatch {
    std::vector<double> rects;
    std::vector<double> transforms;
    // Whole quads this batch draws.
    std::size_t count = 0;
    // Numbers in transforms per quad: 6, 2 or 0 (placed at the origin).
    int transformStride = 0;
};

// Triangle batch, already checked: indices only name existing vertices and
// come in whole triangles. uvt has 0, 2 or 3 numbers per vertex.
struct TriangleBatch {
    std::vector<double> vertices;
    std::vector<std::int32_t> indices;
    std::vector<double> uvt;
    int uvtStride = 0;
    TriangleCulling culling = TriangleCulling::NONE;
    std::size_t vertexCount() const { return vertices.size() / 2; }
};

namespace gfx {
struct BeginFill { Fill fill; };
struct EndFill {};
struct SetLineStyle { std::optional<LineStyle> style; };
struct MoveTo { double x, y; };
struct LineTo { double x, y; };
struct DrawRect { double x, y, w, h; };
struct DrawEllipse { double x, y, w, h; };
struct DrawRoundRect { double x, y, w, h, ellipseWidth, ellipseHeight; };
struct DrawQuads { std::shared_ptr<const QuadBatch> batch; };
struct DrawTriangles { std::shared_ptr<const TriangleBatch> batch; };
struct OverrideBlendMode { std::optional<BlendMode> mode; };
} // namespace gfx

using GraphicsCommand = std::variant<gfx::BeginFill, gfx::EndFill, gfx::SetLineStyle, gfx::MoveTo, gfx::LineTo,
                                     gfx::DrawRect, gfx::DrawEllipse, gfx::DrawRoundRect, gfx::DrawQuads,
                                     gfx::DrawTriangles, gfx::OverrideBlendMode>;

} // namespace platform
