/*
 * Turns a blit mode into the text of the factory call that makes it, such as "SPLIT(2)", and gives
 * "AUTO" for an unlisted kind.
 */
#include "kite/addons/display/BackdropBlitMode.h"

namespace kite {

std::string BackdropBlitMode::toString() const {
    switch (kind) {
    case Kind::AUTO: return "AUTO";
    case Kind::MAX_TILES_XY: return "MAX_TILES_XY(" + std::to_string(first) + ", " + std::to_string(second) + ")";
    case Kind::MAX_TILES: return "MAX_TILES(" + std::to_string(first) + ")";
    case Kind::SPLIT: return "SPLIT(" + std::to_string(first) + ")";
    }
    return "AUTO";
}

} // namespace kite
