#pragma once

#include "kite/KtObject.h"

namespace kite {

class KtPoint;

// Base of tile maps: an object that separation hands over to, so that the
// map can collide the other object with each of its tiles.
class KtBaseTilemap : public KtObject {
public:
    void init(double x = 0, double y = 0, double width = 0, double height = 0) {
        KtObject::init(x, y, width, height);
        kiteType = TYPE_TILEMAP;
    }

    // Calls callback(tile, object) for the tiles the object overlaps (with
    // flip the object comes first); true when any call returned true.
    virtual bool overlapsWithCallback(KtObject& object, const PairCallback& callback, bool flip = false,
                                      KtPoint* position = nullptr);

    const char* className() const override { return "kite.tile.KtBaseTilemap"; }
};

} // namespace kite
