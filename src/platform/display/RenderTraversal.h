#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/GraphicsCommands.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <optional>

namespace platform {

class DisplayObject;

// Where and how one piece of content is drawn: local to target pixels,
// the concatenated colour transform (alpha included), blend and clip.
struct RenderContext {
    Matrix matrix;
    ColorTransform color;
    BlendMode blend = BlendMode::NORMAL;
    // Target pixels; whole pixels.
    std::optional<Rectangle> clip;
};

// What a renderer draws; the traversal of the display list is shared.
class RenderSink {
public:
    virtual ~RenderSink() = default;
    virtual void solidRect(const RenderContext& ctx, const Rectangle& rect, std::uint32_t rgb, double alpha) = 0;
    // The whole bitmap, its pixel (0, 0) placed by `place` in local space.
    virtual void bitmapQuad(const RenderContext& ctx, const BitmapData& bitmap, const Matrix& place,
                            bool smoothing) = 0;
    virtual void shaderQuads(const RenderContext& ctx, const ShaderSnapshot& shader, const QuadBatch& quads) = 0;
    virtual void shaderTriangles(const RenderContext& ctx, const ShaderSnapshot& shader,
                                 const TriangleBatch& triangles) = 0;
};

// Draws object and its subtree. With ownTransform false the object's own
// matrix, alpha and colour transform are left out (BitmapData::draw).
void renderDisplayObject(const DisplayObject& object, const RenderContext& parent, RenderSink& sink,
                         bool ownTransform = true);

// The clip of a scrollRect (local rectangle) under a matrix, whole pixels:
// exact when the matrix keeps axes, its bounding box otherwise.
Rectangle deviceClip(const Rectangle& local, const Matrix& m);

} // namespace platform
