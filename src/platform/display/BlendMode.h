#pragma once

#include <optional>
#include <string>

namespace platform {

// The display platform's blend modes. NORMAL, ADD, MULTIPLY and SCREEN are
// exact; the others follow the usual formulas on premultiplied colour.
enum class BlendMode {
    NORMAL,
    ADD,
    MULTIPLY,
    SCREEN,
    SUBTRACT,
    DIFFERENCE,
    LIGHTEN,
    DARKEN,
    ALPHA,
    ERASE,
    OVERLAY,
    HARDLIGHT,
    LAYER,
    INVERT,
};

// Lower-case names as the display API spells them ("normal", "add", ...).
std::string blendModeName(BlendMode mode);
std::optional<BlendMode> blendModeFromName(const std::string& name);

} // namespace platform
