#pragma once

#include "game/QuorletStats.h"
#include "platform/util/Json.h"

#include <cstdint>
#include <string>

namespace creator {

// A database row's text field; empty when missing or not a text.
inline std::string rowText(const platform::Json::Value& row, const char* name) {
    if (!row.is_object()) return {};
    auto it = row.find(name);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A database row's whole-number field, read as stored points are (missing or
// not a number: 0).
inline int32_t rowInt(const platform::Json::Value& row, const char* name) {
    if (!row.is_object()) return 0;
    auto it = row.find(name);
    return it == row.end() ? 0 : game::QuorletStats::readPoints(*it);
}

} // namespace creator
