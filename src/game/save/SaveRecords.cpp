/*
 * Turns the best totals and a quorlet's points into JSON records and back, and says in words why a
 * stored one can not be used. The problemIn functions and readStats give a reason, while fromJson
 * and statsIn give a value or none. For a quorlet file, readStats picks the chunk, parses it, has
 * QuorletStats::problemIn judge the points, and converts them when it finds nothing wrong.
 */
#include "game/save/SaveRecords.h"

#include "platform/errors/Error.h"
#include "platform/util/PngChunks.h"

namespace save {

namespace {

// " (1e999)" from the reader's "... number overflow parsing '1e999'".
std::string quotedNumber(const std::string& message) {
    std::size_t open = message.find('\''), close = message.rfind('\'');
    // Adds nothing when there are no quotes, nothing between them, or more than 63 characters. For
    // '1e999' the quotes lie 6 apart, so the 5 characters between them are taken.
    if (open == std::string::npos || close <= open + 1 || close - open > 64) return "";
    return " (" + message.substr(open + 1, close - open - 1) + ")";
}

} // namespace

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
    // The stored version is not looked at: the result carries version 1 whatever the record says.
    return GameData{game::QuorletStats::fromJson(*maxStats), 1};
}

std::string GameData::problemIn(const std::string& text) {
    platform::Json::Value value;
    try {
        // Text that is not JSON is caught below and becomes the reason returned, not an exception
        // for the caller.
        value = platform::Json::parse(text);
    } catch (const platform::Error& e) {
        return e.message();
    }
    return problemIn(value);
}

std::string GameData::problemIn(const platform::Json::Value& value) {
    if (!value.is_object()) return "it holds " + platform::Json::kindOf(value) + ", not a record";
    auto maxStats = value.find("maxStats");
    if (maxStats == value.end()) return "there is no \"maxStats\" record";
    return game::QuorletStats::problemIn(*maxStats, "\"maxStats\"");
}

ChunkRecord::StatsReading ChunkRecord::readStats(const std::vector<platform::PngChunk>& chunks) {
    const platform::PngChunk* last = nullptr;
    for (const auto& chunk : chunks)
        if (chunk.type == kChunkType) last = &chunk;
    if (!last) return {};
    platform::Json::Value data;
    try {
        // The out_of_range handler must stay before the general one: it derives from
        // nlohmann::json::exception, so the other order would raise an error for a mere oversized
        // number.
        data = platform::Json::Value::parse(last->data.begin(), last->data.end());
    } catch (const nlohmann::json::out_of_range& e) {
        // Valid JSON with a number the reader can not hold: the chunk is
        // there, only its content is of no use.
        return {std::nullopt, "a number is out of range" + quotedNumber(e.what())};
    } catch (const nlohmann::json::exception& e) {
        throw platform::Error(std::string("Invalid JSON: ") + e.what());
    }
    if (!data.is_object()) return {std::nullopt, "the chunk holds " + platform::Json::kindOf(data) + ", not a record"};
    auto stats = data.find("stats");
    if (stats == data.end()) return {std::nullopt, "there is no \"stats\" record"};
    if (std::string problem = game::QuorletStats::problemIn(*stats, "\"stats\""); !problem.empty())
        return {std::nullopt, problem};
    return {game::QuorletStats::fromJson(*stats), ""};
}

std::optional<game::QuorletStats> ChunkRecord::statsIn(const std::vector<platform::PngChunk>& chunks) {
    return readStats(chunks).stats;
}

} // namespace save
