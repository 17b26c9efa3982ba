#include "platform/util/Json.h"

#include "platform/errors/Error.h"

namespace platform {

Json::Value Json::parse(std::string_view text) {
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

} // namespace platform
