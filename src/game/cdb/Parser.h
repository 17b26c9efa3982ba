#pragma once

#include "game/cdb/ColumnType.h"
#include "platform/util/Json.h"

#include <memory>
#include <optional>
#include <string_view>

namespace cdb {

// Reads a database in the CDB JSON form. The result is the JSON root itself;
// every column of every sheet and every argument of every custom-type case
// gains "type" (its ColumnType in the form of ColumnType::toJson) and has its
// "typeStr" set to null. Everything else stays as the text gives it.
//
// Errors are kite::KtError: "CDB content is null", "Unknown type " + the type
// string; a text that is not JSON raises the JSON reader's platform::Error.
// Lists that are absent ("sheets", "customTypes", "columns", "cases", "args")
// count as empty; one of the wrong kind raises "Invalid CDB data: …".
class Parser {
public:
    using Value = platform::Json::Value;

    static std::shared_ptr<Value> parse(std::optional<std::string_view> content);
    static ColumnType getType(std::string_view typeStr);
};

} // namespace cdb
