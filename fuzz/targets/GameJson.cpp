#include "FuzzTargets.h"

#include "game/save/SaveRecords.h"
#include "platform/errors/Error.h"
#include "platform/util/PngChunks.h"

#include <string>

namespace fuzz {

namespace {

void checkStats(const game::QuorletStats& stats) {
    // Stored points go through the saved records again on the next save.
    std::string text = platform::Json::stringify(stats.toJson());
    if (game::QuorletStats::fromJson(platform::Json::parse(text)) != stats) fail("points do not survive a save");
}

} // namespace

// The input as "game.json" and as a quorlet file whose "quOr" chunk holds the
// points: refused with platform::Error, or totals that save and read back.
int gameJson(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (auto game = save::GameData::fromJson(platform::Json::parse(text))) {
            checkStats(game->maxStats);
            std::string again = platform::Json::stringify(game->toJson());
            auto back = save::GameData::fromJson(platform::Json::parse(again));
            if (!back || back->maxStats != game->maxStats) fail("game data does not survive a save");
        }
    } catch (const platform::Error&) {
    }
    try {
        std::vector<std::uint8_t> bytes(data, data + size);
        if (auto stats = save::ChunkRecord::statsIn(platform::PngChunks::read(bytes))) checkStats(*stats);
    } catch (const platform::Error&) {
    }
    return 0;
}

} // namespace fuzz
