#pragma once

#include "game/QuorletLocation.h"
#include "game/QuorletStats.h"
#include "platform/app/Future.h"
#include "platform/util/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {
class KtSprite;
}
namespace platform {
struct PngChunk;
}

namespace save {

// One stored quorlet file: the id its name gives, the location its folder
// gives, and the name itself ("{id}.png", or "{id}.PNG" as found), which
// moves and releases keep.
struct FileReference {
    std::string id;
    game::QuorletLocation location = game::QuorletLocation::NONE;
    std::string fileName;

    // The name the game gives a new quorlet's file.
    static std::string fileNameFor(const std::string& id) { return id + ".png"; }
    static FileReference of(const std::string& id, game::QuorletLocation location) {
        return FileReference{id, location, fileNameFor(id)};
    }
    bool operator==(const FileReference&) const = default;
};

// The content of "game.json".
struct GameData {
    game::QuorletStats maxStats;
    int32_t version = 1;

    // {"maxStats":{…},"version":1}
    platform::Json::Value toJson() const;
    // The best totals of a stored record; none when it has no "maxStats"
    // record.
    static std::optional<GameData> fromJson(const platform::Json::Value& value);
    // Why a stored text does not read as the best totals it was written
    // with: not JSON, no "maxStats" record, points that are not numbers.
    // Empty when it reads fully.
    static std::string problemIn(const std::string& text);
    // The same for a stored record already read.
    static std::string problemIn(const platform::Json::Value& value);
};

// The content of a quorlet file's "quOr" chunk.
struct ChunkRecord {
    game::QuorletStats stats;
    int32_t saveVersion = 1;

    // {"stats":{…},"saveVersion":1}
    platform::Json::Value toJson() const;
    // What the last "quOr" chunk of a quorlet file gives: its points, or why
    // it gives none (`problem` stays empty when there is no such chunk).
    struct StatsReading {
        std::optional<game::QuorletStats> stats;
        std::string problem;
    };
    // Raises platform::Error when the chunk is not JSON; a number too large
    // for the reader is a problem of the chunk instead.
    static StatsReading readStats(const std::vector<platform::PngChunk>& chunks);
    // The points of readStats; none when there is no chunk or it gives none.
    static std::optional<game::QuorletStats> statsIn(const std::vector<platform::PngChunk>& chunks);

    static constexpr const char* kChunkType = "quOr";
};

// What reading a quorlet file gives: its points at once, its picture when
// decoded.
struct PngData {
    game::QuorletStats stats;
    platform::Future<std::shared_ptr<kite::KtSprite>> sprite;
};

} // namespace save
