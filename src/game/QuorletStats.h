#pragma once

#include "platform/util/Json.h"

#include <cstdint>
#include <string>

namespace game {

// Working, cooking and mining points: a quorlet's own, the current totals or
// the best totals.
struct QuorletStats {
    int32_t working = 0;
    int32_t cooking = 0;
    int32_t mining = 0;

    bool operator==(const QuorletStats&) const = default;

    // Reads the three fields by name from a stored record. A field that is
    // missing, not a number or not finite reads as 0; fractions are truncated
    // toward zero and larger values clamp to the 32-bit range, so a
    // hand-edited file can not overflow the sums.
    static QuorletStats fromJson(const platform::Json::Value& value);
    // What keeps a stored record, called `name` in the text, from giving the
    // points it was written with, for a log line: not a record, none of the
    // three fields, or fields that are not numbers. Empty when fromJson reads
    // the record as stored.
    static std::string problemIn(const platform::Json::Value& value, const std::string& name);
    // {"working":…,"cooking":…,"mining":…}, in that order.
    platform::Json::Value toJson() const;

    // The number as an Int field holds it, under the rules of fromJson.
    static int32_t readPoints(const platform::Json::Value& value);
    // a + b, saturated at the 32-bit range.
    static int32_t addPoints(int32_t a, int32_t b);
};

} // namespace game
