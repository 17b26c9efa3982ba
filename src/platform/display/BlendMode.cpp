/*
 * Converts blend modes to and from their display API names by scanning one shared table, so both
 * directions agree.
 */
#include "platform/display/BlendMode.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// The array size must match the rows: a missing row would leave a null name, which
// blendModeFromName would then compare against.
constexpr std::array<std::pair<BlendMode, const char*>, 14> kBlendModeNames{{
    {BlendMode::NORMAL, "normal"},
    {BlendMode::ADD, "add"},
    {BlendMode::MULTIPLY, "multiply"},
    {BlendMode::SCREEN, "screen"},
    {BlendMode::SUBTRACT, "subtract"},
    {BlendMode::DIFFERENCE, "difference"},
    {BlendMode::LIGHTEN, "lighten"},
    {BlendMode::DARKEN, "darken"},
    {BlendMode::ALPHA, "alpha"},
    {BlendMode::ERASE, "erase"},
    {BlendMode::OVERLAY, "overlay"},
    {BlendMode::HARDLIGHT, "hardlight"},
    {BlendMode::LAYER, "layer"},
    {BlendMode::INVERT, "invert"},
}};

} // namespace

std::string blendModeName(BlendMode mode) {
    for (const auto& [m, name] : kBlendModeNames)
        if (m == mode) return name;
    // Reached only by a value outside the table.
    return "normal";
}

// Matching is exact and case-sensitive, so "Add" gives nullopt.
std::optional<BlendMode> blendModeFromName(const std::string& name) {
    for (const auto& [m, n] : kBlendModeNames)
        if (name == n) return m;
    return std::nullopt;
}

} // namespace platform
