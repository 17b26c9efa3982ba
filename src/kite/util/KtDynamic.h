#pragma once

// kite::KtDynamic: one dynamic value (null, Bool, Int, Float, String, list or
// record), for the engine's few untyped records: the engine save's data, log
// data, a label's value. Lists and records are reference objects: copying a
// KtDynamic that holds one shares it, as the engine expects of records.
//
//   KtDynamic v;                 // null
//   KtDynamic n = 0.7;           // Float; 3 -> Int; "x" -> String
//   auto rec = KtRecord::make(); // insertion-ordered record
//   rec->set("volume", 1.0);     // stored as the Int 1 (see KtRecord::set)
//   KtDynamic r = rec;           // shares the record
//   KtDynamic l = KtDynamic::list({1, nullptr, "text"});
//
// JSON text is not this: use nlohmann::ordered_json for that.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kite {

class KtDynamic;
class KtRecord;
using KtList = std::vector<KtDynamic>;

class KtDynamic {
public:
    enum class Kind { Null, Bool, Int, Float, String, List, Record };

    KtDynamic() = default;
    KtDynamic(std::nullptr_t) {}
    KtDynamic(bool b) : v_(b) {}
    KtDynamic(int32_t i) : v_(i) {}
    KtDynamic(double d) : v_(d) {}
    KtDynamic(std::string s) : v_(std::move(s)) {}
    KtDynamic(std::string_view s) : v_(std::string(s)) {}
    KtDynamic(const char* s) : v_(s ? KtDynamic(std::string(s)).v_ : Value{}) {}
    KtDynamic(std::shared_ptr<KtList> list) : v_(list ? Value(std::move(list)) : Value{}) {}
    KtDynamic(std::shared_ptr<KtRecord> record) : v_(record ? Value(std::move(record)) : Value{}) {}

    static KtDynamic list(std::initializer_list<KtDynamic> items = {});

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }

    // Typed reads; a value of another kind gives the fallback.
    bool asBool(bool fallback = false) const;
    int32_t asInt(int32_t fallback = 0) const;     // Float values through toInt32
    double asNumber(double fallback) const;        // Int or Float
    double asNumber() const;                       // NaN for non-numbers
    std::string asString(std::string fallback = {}) const;
    std::shared_ptr<KtList> asList() const;        // null unless a list
    std::shared_ptr<KtRecord> asRecord() const;    // null unless a record

    // The standard text form: "null", "true", numbers as formatNumber gives
    // them, strings as they are, "[a,b]" for lists, "{a: 1, b: x}" for records.
    // Nesting deeper than 32 levels (a record holding itself) prints "...".
    std::string toString() const { return toString(0); }

    // Same kind and value; lists and records compare by identity.
    bool operator==(const KtDynamic& other) const { return v_ == other.v_; }

private:
    std::string toString(int depth) const;
    using Value = std::variant<std::monostate, bool, int32_t, double, std::string, std::shared_ptr<KtList>,
                               std::shared_ptr<KtRecord>>;
    Value v_;
};

// Named fields kept in the order of their first assignment.
class KtRecord {
public:
    using Field = std::pair<std::string, KtDynamic>;

    static std::shared_ptr<KtRecord> make() { return std::make_shared<KtRecord>(); }

    // Creates or replaces a field; a replaced field keeps its place. A Float
    // holding a whole number from -1 to 255 is stored as an Int: saved files
    // rely on it (1.0 is written as the integer 1).
    void set(std::string_view key, KtDynamic value);
    // The field's value; null when missing.
    KtDynamic get(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    bool remove(std::string_view key);
    void clear() { fields_.clear(); }

    size_t size() const { return fields_.size(); }
    bool empty() const { return fields_.empty(); }
    std::vector<Field>::const_iterator begin() const { return fields_.begin(); }
    std::vector<Field>::const_iterator end() const { return fields_.end(); }

private:
    const KtDynamic* find(std::string_view key) const;
    std::vector<Field> fields_;
};

} // namespace kite
