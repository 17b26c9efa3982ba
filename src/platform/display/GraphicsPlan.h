#pragma once

#include "platform/display/GraphicsCommands.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A raster of vector content: bitmap pixel (0, 0) sits at `origin` in local
// coordinates and one pixel spans 1/scaleX by 1/scaleY local units.
struct GraphicsRasterImage {
    BitmapDataPtr bitmap;
    Point origin;
    double scaleX = 1;
    double scaleY = 1;
};

// What a renderer draws for one Graphics, in order.
struct GraphicsSegment {
    enum class Kind { SOLID_RECT, RASTER, SHADER_QUADS, SHADER_TRIANGLES };
    Kind kind = Kind::SOLID_RECT;
    std::optional<BlendMode> blend;

    // SOLID_RECT
    Rectangle rect;
    std::uint32_t rgb = 0;
    double alpha = 1;

    // RASTER: commands [first, last) of the Graphics, rasterised on demand,
    // starting with this fill and line style.
    std::size_t first = 0, last = 0;
    std::optional<Fill> fill;
    std::optional<LineStyle> line;

    // SHADER_QUADS / SHADER_TRIANGLES
    std::shared_ptr<const ShaderSnapshot> shader;
    Matrix fillMatrix;
    std::shared_ptr<const QuadBatch> quads;
    std::shared_ptr<const TriangleBatch> triangles;
};

} // namespace platform
