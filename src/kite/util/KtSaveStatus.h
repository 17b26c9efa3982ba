/*
 * Keeps one of three states in a variant, built only through the static factories, so a name or a
 * message exists just in the state it belongs to. The two payload getters return null in the other
 * states, and their pointers lead into this object.
 */
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace kite {

// Binding state of a KtSave: EMPTY (not bound), BOUND(name, path) or
// ERROR(message) after a failed write.
class KtSaveStatus {
public:
    enum Index { EMPTY = 0, BOUND = 1, ERROR = 2 };

    struct Bound {
        std::string name;
        std::optional<std::string> path;
    };
    struct Failed {
        std::string message;
    };

    static KtSaveStatus empty() { return KtSaveStatus(std::monostate{}); }
    static KtSaveStatus bound(std::string name, std::optional<std::string> path) {
        return KtSaveStatus(Bound{std::move(name), std::move(path)});
    }
    static KtSaveStatus error(std::string message) { return KtSaveStatus(Failed{std::move(message)}); }

    // The cast holds because Index follows the order of the alternatives in Value; the names table
    // relies on the same order.
    Index index() const { return static_cast<Index>(v_.index()); }
    // "EMPTY", "BOUND" or "ERROR".
    const char* constructorName() const {
        static const char* names[] = {"EMPTY", "BOUND", "ERROR"};
        return names[v_.index()];
    }
    const Bound* boundValue() const { return std::get_if<Bound>(&v_); }
    const Failed* errorValue() const { return std::get_if<Failed>(&v_); }

private:
    using Value = std::variant<std::monostate, Bound, Failed>;
    explicit KtSaveStatus(Value v) : v_(std::move(v)) {}
    Value v_;
};

} // namespace kite
