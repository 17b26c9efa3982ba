#include "platform/util/Json.h"

#include "platform/errors/Error.h"

#include <cmath>
#include <utility>
#include <vector>

namespace platform {

Json::Value Json::parse(std::string_view text) {
    // The reader takes a NUL byte for the end of the text, so whatever
    // follows one would pass unread; JSON has no place for one anyway.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw Error("Invalid JSON: a NUL byte at offset " + std::to_string(nul));
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw Error(std::string("Invalid JSON: ") + e.what());
    }
}

std::string Json::stringify(const Value& value) {
    try {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& e) {
        throw Error(std::string("Could not write JSON: ") + e.what());
    }
}

std::string Json::brief(const Value& value, int maxDepth) {
    // Measured without recursion: the value may nest a million deep.
    std::vector<std::pair<const Value*, int>> open{{&value, 1}};
    while (!open.empty()) {
        auto [v, depth] = open.back();
        open.pop_back();
        if (!v->is_structured()) continue;
        if (depth > maxDepth) return value.is_array() ? "[...]" : "{...}";
        for (const Value& child : *v) open.emplace_back(&child, depth + 1);
    }
    return stringify(value);
}

std::string Json::kindOf(const Value& value) {
    if (value.is_null()) return "null";
    if (value.is_number()) return std::isfinite(value.get<double>()) ? "a number" : "a number that is not finite";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "a record";
    return std::string("a ") + value.type_name();
}

} // namespace platform
