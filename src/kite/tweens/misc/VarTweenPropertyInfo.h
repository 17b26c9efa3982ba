#pragma once

#include "kite/util/KtProperty.h"

#include <cmath>
#include <string>

namespace kite {

// One tweened property: the object owning the path's last segment, that
// segment, and the run's start value and range.
struct VarTweenPropertyInfo {
    KtPropertyTarget target;
    // NaN until the first step after the start delay.
    double startValue = std::nan("");
    // The end value until the start is read; then end minus start.
    double range = 0;

    IKtProperties* object() const { return target.object(); }
    const std::string& field() const { return target.field(); }
};

} // namespace kite
