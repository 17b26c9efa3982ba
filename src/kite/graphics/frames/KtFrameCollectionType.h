#pragma once

#include <compare>
#include <string>

namespace kite {

// The kinds of frame collection; the key under which a graphic registers its
// collections. USER carries the name of the user's kind, and two USER values
// with different names are different keys.
struct KtFrameCollectionType {
    enum class Kind { IMAGE = 0, TILES = 1, ATLAS = 2, FONT = 3, USER = 4, FILTER = 5 };

    Kind kind = Kind::IMAGE;
    std::string userName;

    static KtFrameCollectionType IMAGE() { return {Kind::IMAGE, {}}; }
    static KtFrameCollectionType TILES() { return {Kind::TILES, {}}; }
    static KtFrameCollectionType ATLAS() { return {Kind::ATLAS, {}}; }
    static KtFrameCollectionType FONT() { return {Kind::FONT, {}}; }
    static KtFrameCollectionType USER(std::string name) { return {Kind::USER, std::move(name)}; }
    static KtFrameCollectionType FILTER() { return {Kind::FILTER, {}}; }

    auto operator<=>(const KtFrameCollectionType&) const = default;
    bool operator==(const KtFrameCollectionType&) const = default;
};

} // namespace kite
