#pragma once

#include "kite/text/KtTextFormat.h"
#include "kite/util/KtRange.h"

#include <cstdint>
#include <utility>

namespace kite {

// A format paired with the characters [start, end) it applies to.
class KtTextFormatRange {
public:
    KtRange<int32_t> range;
    KtTextFormatPtr format;

    KtTextFormatRange(KtTextFormatPtr format_, int32_t start, int32_t end)
        : range(start, end), format(std::move(format_)) {}
};

} // namespace kite
