/*
 * Converts part kinds both ways: a database row's array into the enumeration, and the enumeration
 * into text.
 */
#include "game/ComponentType.h"

#include "kite/KtError.h"

namespace game {

std::string toString(ComponentType type) {
    switch (type) {
    case ComponentType::EYE: return "ComponentType.EYE";
    case ComponentType::MOUTH: return "ComponentType.MOUTH";
    case ComponentType::OTHER: return "ComponentType.OTHER";
    }
    return "ComponentType.?";
}

ComponentType ComponentTypeBuilder::build(const platform::Json::Value& value) {
    if (value.is_array() && !value.empty() && value[0].is_number()) {
        // Compared as a double, so [1.0] gives MOUTH while [1.5] matches nothing and reaches the
        // throw; elements after the first are ignored.
        double n = value[0].get<double>();
        if (n == 0) return ComponentType::EYE;
        if (n == 1) return ComponentType::MOUTH;
        if (n == 2) return ComponentType::OTHER;
    }
    throw kite::KtError("Invalid value " + platform::Json::brief(value));
}

} // namespace game
