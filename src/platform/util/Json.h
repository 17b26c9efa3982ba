#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// JSON text to and from dynamic records that keep their key order.
class Json {
public:
    using Value = nlohmann::ordered_json;

    // Raises platform::Error ("Invalid JSON: ...") on malformed text, a NUL
    // byte anywhere and anything after the value included.
    static Value parse(std::string_view text);
    // Compact text: no spaces, no line breaks, keys in record order. Invalid
    // UTF-8 in strings is written as U+FFFD rather than failing the save.
    static std::string stringify(const Value& value);
    // The value's text for an error message: as stringify gives it when it
    // nests at most maxDepth deep, else only "[...]" or "{...}". Writing
    // nests as deep as the value, which outside input chooses.
    static std::string brief(const Value& value, int maxDepth = 16);
    // "a string", "an array", "null" and so on, for messages.
    static std::string kindOf(const Value& value);
};

} // namespace platform
