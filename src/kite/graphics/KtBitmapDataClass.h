#pragma once

#include "platform/display/BitmapData.h"

#include <functional>
#include <string>

namespace kite {

// An image class: a factory that makes the picture with no arguments, and
// the full dotted name that keys it in the graphic cache. Two classes are the
// same class when their names are equal.
struct KtBitmapDataClass {
    std::string fullName;
    std::function<platform::BitmapDataPtr()> make;

    explicit operator bool() const { return !fullName.empty() && static_cast<bool>(make); }
    bool operator==(const KtBitmapDataClass& other) const { return fullName == other.fullName; }
};

} // namespace kite
