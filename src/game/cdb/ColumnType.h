#pragma once

#include "platform/util/Json.h"

#include <string>
#include <vector>

namespace cdb {

// The type of a database column: one of 18 kinds, the index of each equal to
// the number that starts its type string. Five kinds carry a parameter.
class ColumnType {
public:
    enum class Kind {
        TId = 0,
        TString = 1,
        TBool = 2,
        TInt = 3,
        TFloat = 4,
        TEnum = 5,    // value names
        TRef = 6,     // sheet name
        TImage = 7,
        TList = 8,
        TCustom = 9,  // custom type name
        TFlags = 10,  // flag names
        TColor = 11,
        TLayer = 12,  // layer type
        TFile = 13,
        TTilePos = 14,
        TTileLayer = 15,
        TDynamic = 16,
        TProperties = 17,
    };

    static constexpr int kCount = 18;

    ColumnType() = default;
    explicit ColumnType(Kind kind) : kind_(kind) {}
    static ColumnType withNames(Kind kind, std::vector<std::string> names);
    static ColumnType withName(Kind kind, std::string name);

    Kind kind() const { return kind_; }
    int index() const { return static_cast<int>(kind_); }
    // TEnum and TFlags: the names; empty for the others.
    const std::vector<std::string>& names() const { return names_; }
    // TRef, TCustom and TLayer: the name; empty for the others.
    const std::string& name() const { return name_; }

    bool operator==(const ColumnType&) const = default;

    // "TCustom(ComponentType)", "TEnum([a,b])", "TString".
    std::string toString() const;
    // The form a parsed column keeps in its "type" field: [index] or
    // [index, parameter].
    platform::Json::Value toJson() const;
    static ColumnType fromJson(const platform::Json::Value& value);

    static const char* kindName(Kind kind);

private:
    Kind kind_ = Kind::TId;
    std::vector<std::string> names_;
    std::string name_;
};

} // namespace cdb
