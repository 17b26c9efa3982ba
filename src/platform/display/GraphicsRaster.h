#pragma once

#include "platform/display/GraphicsCommands.h"
#include "platform/display/GraphicsPlan.h"

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

// std::visit over the drawing commands, one lambda for each kind.
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> overloaded(Ts...) -> overloaded<Ts...>;

// Rasterises RASTER segments of a Graphics with cairo (CPU only).
namespace GraphicsRaster {
// Draws commands [first, last) at a scale into a fresh premultiplied bitmap
// that covers their bounds; null bitmap when nothing is drawn.
GraphicsRasterImage rasterize(const std::vector<GraphicsCommand>& commands, const GraphicsSegment& segment,
                              double scaleX, double scaleY);
// Whether a local point lies on the filled or stroked content.
bool hitTest(const std::vector<GraphicsCommand>& commands, const GraphicsSegment& segment, const Point& local);
} // namespace GraphicsRaster

// Keeps the raster of each segment until the commands change or the drawing
// scale moves by more than a few percent.
class GraphicsRasterCache {
public:
    GraphicsRasterImage get(const std::vector<GraphicsCommand>& commands, std::uint64_t version,
                            const GraphicsSegment& segment, double scaleX, double scaleY);

private:
    std::uint64_t version_ = ~0ULL;
    std::map<std::size_t, GraphicsRasterImage> images_;
};

} // namespace platform
