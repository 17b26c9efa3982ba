/*
 * Gives tilemaps their shared setup and a point test that rests on one lookup,
 * getTileIndexByCoords. A subclass has to override that lookup before overlapsPoint can be used,
 * since the version here throws; overlapsWithCallback likewise.
 */
#include "kite/tile/KtBaseTilemap.h"

#include "kite/KtCamera.h"
#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"

namespace kite {

void KtBaseTilemap::init(double x, double y, double width, double height) {
    KtObject::init(x, y, width, height);
    kiteType = TYPE_TILEMAP;
    set_immovable(true);
    set_moves(false);
}

void KtBaseTilemap::destroy() {
    _data.reset();
    KtObject::destroy();
}

bool KtBaseTilemap::overlapsPoint(KtPoint* point, bool inScreenSpace, KtCamera* camera) {
    // A weak argument goes back to its pool even when the lookup throws.
    struct PutBack {
        KtPoint* p;
        ~PutBack() {
            if (p) p->putWeak();
        }
    } putBack{point};
    // putBack is destroyed only after the return value is computed, so the point stays usable
    // throughout the lookup.
    if (inScreenSpace && point) {
        if (!camera) camera = KtG::camera.get();
        if (camera && camera->scroll)
            point->set(point->get_x() - camera->scroll->get_x(), point->get_y() - camera->scroll->get_y());
    }
    return tileAtPointAllowsCollisions(point);
}

bool KtBaseTilemap::overlapsWithCallback(KtObject&, const PairCallback&, bool, KtPoint*) {
    throw KtError("overlapsWithCallback must be implemented");
}

bool KtBaseTilemap::tileAtPointAllowsCollisions(KtPoint* point) {
    // Index 0 is a valid tile; only a negative index means that nothing was hit.
    return getTileIndexByCoords(point) >= 0;
}

int32_t KtBaseTilemap::getTileIndexByCoords(KtPoint*) {
    throw KtError("getTileIndexByCoords must be implemented");
}

} // namespace kite
