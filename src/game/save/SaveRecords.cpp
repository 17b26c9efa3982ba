#include "game/save/SaveRecords.h"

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

} // namespace save
