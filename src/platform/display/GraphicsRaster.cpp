#include "platform/display/GraphicsRaster.h"

namespace platform {

GraphicsRasterImage GraphicsRaster::rasterize(const std::vector<GraphicsCommand>&, const GraphicsSegment&, double,
                                              double) {
    return {};
}

bool GraphicsRaster::hitTest(const std::vector<GraphicsCommand>&, const GraphicsSegment&, const Point&) {
    return false;
}

GraphicsRasterImage GraphicsRasterCache::get(const std::vector<GraphicsCommand>& commands, std::uint64_t version,
                                             const GraphicsSegment& segment, double scaleX, double scaleY) {
    if (version != version_) {
        images_.clear();
        version_ = version;
    }
    auto it = images_.find(segment.first);
    if (it != images_.end()) {
        double rx = scaleX / it->second.scaleX, ry = scaleY / it->second.scaleY;
        if (rx > 0.97 && rx < 1.03 && ry > 0.97 && ry < 1.03) return it->second;
    }
    GraphicsRasterImage img = GraphicsRaster::rasterize(commands, segment, scaleX, scaleY);
    images_[segment.first] = img;
    return img;
}

} // namespace platform
