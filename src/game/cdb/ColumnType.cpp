/*
 * Converts column types to and from their JSON form, an array of the kind's number and, for some
 * kinds, one argument. Two helpers decide whether a kind carries a single name, a list of names or
 * nothing, and both directions and the text form rely on them, so a new kind with an argument must
 * be entered there.
 */
#include "game/cdb/ColumnType.h"

#include "kite/KtError.h"

namespace cdb {

namespace {

// Indexed by the kind's number, so the order must match the enumeration. A kind added without a
// name here would leave a null pointer that kindName returns.
constexpr const char* kKindNames[ColumnType::kCount] = {
    "TId",    "TString", "TBool",  "TInt",  "TFloat", "TEnum",    "TRef",       "TImage",   "TList",
    "TCustom", "TFlags", "TColor", "TLayer", "TFile", "TTilePos", "TTileLayer", "TDynamic", "TProperties",
};

bool hasNames(ColumnType::Kind kind) { return kind == ColumnType::Kind::TEnum || kind == ColumnType::Kind::TFlags; }

bool hasName(ColumnType::Kind kind) {
    return kind == ColumnType::Kind::TRef || kind == ColumnType::Kind::TCustom || kind == ColumnType::Kind::TLayer;
}

} // namespace

// The kind is not checked: names given to a kind that takes none are kept but appear in neither
// text nor JSON.
ColumnType ColumnType::withNames(Kind kind, std::vector<std::string> names) {
    ColumnType t(kind);
    t.names_ = std::move(names);
    return t;
}

ColumnType ColumnType::withName(Kind kind, std::string name) {
    ColumnType t(kind);
    t.name_ = std::move(name);
    return t;
}

const char* ColumnType::kindName(Kind kind) {
    int i = static_cast<int>(kind);
    return i >= 0 && i < kCount ? kKindNames[i] : "?";
}

// A TEnum with the names a and b gives "TEnum([a,b])". Names are not escaped, so one with a comma
// reads like two.
std::string ColumnType::toString() const {
    std::string out = kindName(kind_);
    if (hasName(kind_)) return out + "(" + name_ + ")";
    if (!hasNames(kind_)) return out;
    out += "([";
    for (std::size_t i = 0; i < names_.size(); ++i) out += (i ? "," : "") + names_[i];
    return out + "])";
}

platform::Json::Value ColumnType::toJson() const {
    platform::Json::Value out = platform::Json::Value::array({index()});
    if (hasName(kind_)) out.push_back(name_);
    // The names go in as one nested array, so the result has two elements however many names there
    // are.
    if (hasNames(kind_)) out.push_back(names_);
    return out;
}

ColumnType ColumnType::fromJson(const platform::Json::Value& value) {
    if (!value.is_array() || value.empty() || !value[0].is_number_integer())
        throw kite::KtError("Invalid column type " + platform::Json::brief(value));
    // Read in 64 bits so that the range check sees the full number; cut to 32 bits, 4294967301
    // would pass as 5.
    auto index = value[0].get<std::int64_t>();
    if (index < 0 || index >= kCount) throw kite::KtError("Invalid column type " + platform::Json::brief(value));
    auto kind = static_cast<Kind>(index);
    // A missing argument or one of the wrong type is no error: the kind is returned with an empty
    // name or list.
    if (hasName(kind) && value.size() > 1 && value[1].is_string()) return withName(kind, value[1].get<std::string>());
    if (hasNames(kind) && value.size() > 1 && value[1].is_array())
        return withNames(kind, value[1].get<std::vector<std::string>>());
    return ColumnType(kind);
}

} // namespace cdb
