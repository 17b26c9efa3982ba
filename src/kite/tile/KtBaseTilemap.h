#pragma once

#include "kite/KtObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kite {

class KtPoint;

// Base of tile maps: an object that separation hands over to, so that the
// map can collide the other object with each of its tiles. The tile lookups
// belong to subclasses; here they throw.
class KtBaseTilemap : public KtObject {
public:
    // The map's tile kinds and tile indices, filled by a subclass.
    std::vector<std::shared_ptr<KtObject>> _tileObjects;
    std::optional<std::vector<int32_t>> _data;

    void init(double x = 0, double y = 0, double width = 0, double height = 0);
    void destroy() override;

    // With inScreenSpace the point (moved in place by minus the camera's
    // scroll) is looked up in world space.
    bool overlapsPoint(KtPoint* point, bool inScreenSpace = false, KtCamera* camera = nullptr) override;

    // Calls callback(tile, object) for the tiles the object overlaps (with
    // flip the object comes first); true when any call returned true.
    virtual bool overlapsWithCallback(KtObject& object, const PairCallback& callback, bool flip = false,
                                      KtPoint* position = nullptr);
    virtual bool tileAtPointAllowsCollisions(KtPoint* point);
    virtual int32_t getTileIndexByCoords(KtPoint* point);

    const char* className() const override { return "kite.tile.KtBaseTilemap"; }
};

} // namespace kite
