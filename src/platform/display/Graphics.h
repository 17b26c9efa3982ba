#pragma once

#include "platform/display/GraphicsCommands.h"
#include "platform/display/GraphicsPlan.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class GraphicsRasterCache;

// Records drawing commands; renderers read them back as segments. Knows
// nothing of OpenGL. Vector content (anything but solid rectangles and
// shader batches) becomes a cached cairo raster, redrawn only when the
// commands change or the drawing scale changes noticeably.
class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1);
    void beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, std::optional<Matrix> matrix = std::nullopt,
                           SpreadMethod spread = SpreadMethod::PAD,
                           InterpolationMethod interpolation = InterpolationMethod::RGB,
                           double focalPointRatio = 0);
    void beginBitmapFill(BitmapDataPtr bitmap, std::optional<Matrix> matrix = std::nullopt, bool repeat = true,
                         bool smooth = false);
    // Copies the shader's sources, inputs and parameter values now: later
    // changes to the shader do not reach what is drawn with this fill.
    void beginShaderFill(const Shader& shader, std::optional<Matrix> matrix = std::nullopt);
    void endFill();
    // No thickness: no line.
    void lineStyle(std::optional<double> thickness = std::nullopt, std::uint32_t rgb = 0, double alpha = 1,
                   bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::NORMAL,
                   CapsStyle caps = CapsStyle::ROUND, JointStyle joints = JointStyle::ROUND,
                   double miterLimit = 3);
    // Blend mode for what is drawn after it (absent: the object's own).
    void overrideBlendMode(std::optional<BlendMode> mode);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight);

    // Textured quads with the current bitmap or shader fill. indices (may be
    // null) pick a rect per quad; transforms (may be null) place them.
    void drawQuads(const std::vector<double>& rects, const std::vector<std::int32_t>* indices = nullptr,
                   const std::vector<double>* transforms = nullptr);
    // drawQuads(rects, nullptr, &transforms) without copying the lists: their
    // contents move into the batch drawn, and they are left empty, holding
    // the storage of an earlier batch (a caller that refills them every
    // frame allocates nothing). Returns the batch, for drawing it again.
    std::shared_ptr<const QuadBatch> drawQuadsMoving(std::vector<double>& rects, std::vector<double>& transforms);
    // A batch made by drawQuadsMoving drawn again; null draws nothing.
    void drawQuads(const std::shared_ptr<const QuadBatch>& batch);
    // Triangles of 2-number vertices; indices may be null (vertices in
    // threes); uvtData holds 2 or 3 numbers per vertex. Lists that do not fit
    // draw the whole triangles they can; indices naming no vertex drop their
    // triangle.
    void drawTriangles(const std::vector<double>& vertices, const std::vector<std::int32_t>* indices = nullptr,
                       const std::vector<double>* uvtData = nullptr,
                       TriangleCulling culling = TriangleCulling::NONE);

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    // Moves with every command and clear.
    std::uint64_t version() const { return version_; }
    bool empty() const { return commands_.empty(); }

    // Local bounds of everything drawn (lines included); null when empty.
    std::optional<Rectangle> bounds() const;
    // Whether a local point lies on filled or stroked content.
    bool hitTest(const Point& local) const;

    // The drawing segments, rebuilt when the commands change.
    const std::vector<GraphicsSegment>& segments() const;
    // The raster of a RASTER segment at a drawing scale; cached.
    GraphicsRasterImage raster(const GraphicsSegment& segment, double scaleX, double scaleY) const;

private:
    std::vector<GraphicsCommand> commands_;
    std::uint64_t version_ = 0;
    bool filling_ = false;
    mutable std::uint64_t segmentsVersion_ = ~0ULL;
    mutable std::vector<GraphicsSegment> segments_;
    mutable std::unique_ptr<GraphicsRasterCache> rasterCache_;
    // Batches and snapshots of earlier frames, reused once nothing else holds
    // them: a canvas redrawn every frame then copies into warm memory.
    std::vector<std::shared_ptr<QuadBatch>> quadPool_;
    std::vector<std::shared_ptr<ShaderSnapshot>> snapshotPool_;
    template <class T> static std::shared_ptr<T> reuse(std::vector<std::shared_ptr<T>>& pool);
    void add(GraphicsCommand c);
    void closeOpenFill();
};

using GraphicsPtr = std::shared_ptr<Graphics>;

} // namespace platform
