#pragma once

#include "platform/util/Json.h"

#include <string>

namespace game {

// The kind of a creator part; the database's custom type of the same name.
enum class ComponentType { EYE = 0, MOUTH = 1, OTHER = 2 };

std::string toString(ComponentType type);

// Turns a row's stored part type, an array whose first element is the
// index ([0], [1] or [2]), into the enumeration.
class ComponentTypeBuilder {
public:
    // Raises kite::KtError "Invalid value " + the value's JSON text for
    // anything else (an empty array, another number, a non-number).
    static ComponentType build(const platform::Json::Value& value);
};

} // namespace game
