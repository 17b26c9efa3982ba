#include "game/save/SaveRecords.h"

#include "platform/util/PngChunks.h"

namespace save {

platform::Json::Value GameData::toJson() const {
    platform::Json::Value out = platform::Json::Value::object();
    out["maxStats"] = maxStats.toJson();
    out["version"] = version;
    return out;
}

platform::Json::Value ChunkRecord::toJson() const {
    platform::Json::Value out = platform::Json::Value::object();
    out["stats"] = stats.toJson();
    out["saveVersion"] = saveVersion;
    return out;
}

std::optional<GameData> GameData::fromJson(const platform::Json::Value& value) {
    if (!value.is_object()) return std::nullopt;
    auto maxStats = value.find("maxStats");
    if (maxStats == value.end() || !maxStats->is_object()) return std::nullopt;
    return GameData{game::QuorletStats::fromJson(*maxStats), 1};
}

std::optional<game::QuorletStats> ChunkRecord::statsIn(const std::vector<platform::PngChunk>& chunks) {
    const platform::PngChunk* last = nullptr;
    for (const auto& chunk : chunks)
        if (chunk.type == kChunkType) last = &chunk;
    if (!last) return std::nullopt;
    platform::Json::Value data = platform::Json::parse(std::string(last->data.begin(), last->data.end()));
    if (!data.is_object()) return std::nullopt;
    auto stats = data.find("stats");
    if (stats == data.end() || !stats->is_object()) return std::nullopt;
    return game::QuorletStats::fromJson(*stats);
}

} // namespace save
