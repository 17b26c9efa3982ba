/*
 * Finds asset types by an exact, case-sensitive search of one name table, and decides which types
 * answer a request.
 */
#include "platform/app/AssetType.h"

namespace platform {

namespace {
struct Named {
    AssetType type;
    const char* name;
};
constexpr Named kNames[] = {{AssetType::BINARY, "BINARY"}, {AssetType::FONT, "FONT"},
                            {AssetType::IMAGE, "IMAGE"},   {AssetType::MUSIC, "MUSIC"},
                            {AssetType::SOUND, "SOUND"},   {AssetType::TEXT, "TEXT"}};

bool isAudio(AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; }
} // namespace

std::optional<AssetType> assetTypeFromName(const std::string& name) {
    for (const auto& n : kNames)
        if (name == n.name) return n.type;
    return std::nullopt;
}

// The order of arguments matters: an IMAGE answers a request for BINARY, but a BINARY asset does
// not answer one for IMAGE.
bool assetTypeMatches(AssetType actual, AssetType requested) {
    return requested == AssetType::BINARY || actual == requested || (isAudio(actual) && isAudio(requested));
}

} // namespace platform
