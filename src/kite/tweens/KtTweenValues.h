#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kite {

// End values of a property tween, keyed by field path ("alpha", "scale.x"),
// in the order they are tweened.
using KtTweenValues = std::vector<std::pair<std::string, double>>;

} // namespace kite
