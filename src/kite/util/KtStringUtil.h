#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kite {

// Text helpers of the engine.
class KtStringUtil {
public:
    KtStringUtil() = delete;

    // The engine's standard text of a number: "%.15g" ("0.7", "2", "1e+21"),
    // "NaN", "Infinity", "-Infinity".
    static std::string formatNumber(double value);
    // The text with each byte that does not print as "\x" and two hex
    // digits: control bytes but the line break and tab, and bytes outside a
    // whole UTF-8 sequence (platform::printable, keeping the layout). The log
    // and the readers' reports compose with it, so a name read from a file
    // shows what it holds; a report that carries a name or bytes from outside
    // makes it one line first (platform::printable).
    static std::string printable(std::string_view text);
    // The text between double quotes, as the engine's messages name things.
    static std::string quoted(std::string_view text);

    // "::" becomes "."; with simple, only what follows the last ".". Null
    // stays null.
    static std::optional<std::string> formatPackage(const std::optional<std::string>& name, bool simple);

    // The dotted class name of an object that has className()
    // ("kite.util.KtTimerManager"), or null for a null object.
    template <class T>
    static std::optional<std::string> getClassName(const T* object, bool simple = false) {
        if (!object) return std::nullopt;
        return formatPackage(std::string(object->className()), simple);
    }
};

} // namespace kite
