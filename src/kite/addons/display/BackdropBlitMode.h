#pragma once

#include <cstdint>
#include <string>

namespace kite {

// How large a backdrop's buffer is: AUTO spans the view plus one copy;
// MAX_TILES_XY(x, y) and MAX_TILES(n) cap the copies across and down;
// SPLIT(n) holds about 1 / n of the view.
struct BackdropBlitMode {
    enum class Kind { AUTO = 0, MAX_TILES_XY = 1, MAX_TILES = 2, SPLIT = 3 };

    Kind kind = Kind::AUTO;
    // MAX_TILES_XY: across and down; MAX_TILES and SPLIT: first only.
    int32_t first = 0;
    int32_t second = 0;

    static BackdropBlitMode AUTO() { return {}; }
    static BackdropBlitMode MAX_TILES_XY(int32_t maxX, int32_t maxY) { return {Kind::MAX_TILES_XY, maxX, maxY}; }
    static BackdropBlitMode MAX_TILES(int32_t max) { return {Kind::MAX_TILES, max, 0}; }
    static BackdropBlitMode SPLIT(int32_t portions) { return {Kind::SPLIT, portions, 0}; }

    int32_t index() const { return static_cast<int32_t>(kind); }
    bool operator==(const BackdropBlitMode&) const = default;
    // "AUTO", "MAX_TILES_XY(3, 1)", "MAX_TILES(4)", "SPLIT(2)".
    std::string toString() const;
};

} // namespace kite
