/*
 * Turns points into JSON and back and adds them without overflow. fromJson passes its fields
 * through readPoints, which gives a number for whatever it finds; problemIn looks at the same
 * three fields and puts into words what fromJson silently reads as 0.
 */
#include "game/QuorletStats.h"

#include "kite/math/KtNumeric.h"

#include <cmath>

namespace game {

int32_t QuorletStats::readPoints(const platform::Json::Value& value) {
    if (value.is_number_integer()) {
        // Unsigned values are tested on their own: one above the signed 64-bit range would turn
        // negative as an int64_t and clamp to the minimum instead of the maximum.
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(kite::kInt32Max) ? kite::kInt32Max : static_cast<int32_t>(u);
        }
        return kite::clampInt32(value.get<std::int64_t>(), kite::kInt32Min, kite::kInt32Max);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        return std::isfinite(d) ? kite::toInt32(d) : 0;
    }
    return 0;
}

int32_t QuorletStats::addPoints(int32_t a, int32_t b) {
    // Adding in 64 bits keeps the sum exact until it is clamped: 2147483647 + 1 gives 2147483647.
    return kite::clampInt32(static_cast<int64_t>(a) + b, kite::kInt32Min, kite::kInt32Max);
}

QuorletStats QuorletStats::fromJson(const platform::Json::Value& value) {
    QuorletStats stats;
    if (!value.is_object()) return stats;
    auto field = [&value](const char* name) {
        auto it = value.find(name);
        return it == value.end() ? 0 : readPoints(*it);
    };
    stats.working = field("working");
    stats.cooking = field("cooking");
    stats.mining = field("mining");
    return stats;
}

std::string QuorletStats::problemIn(const platform::Json::Value& value, const std::string& name) {
    if (!value.is_object()) return name + " is " + platform::Json::kindOf(value) + ", not a record";
    std::string wrong;
    bool any = false;
    for (const char* field : {"working", "cooking", "mining"}) {
        auto it = value.find(field);
        // A missing field is no problem while another is present: {"working":"3","mining":4}
        // reports only "working".
        if (it == value.end()) continue;
        any = true;
        if (it->is_number() && std::isfinite(it->get<double>())) continue;
        wrong += (wrong.empty() ? "\"" : ", \"") + std::string(field) + "\" is " + platform::Json::kindOf(*it);
    }
    if (!any) return name + " holds none of \"working\", \"cooking\" and \"mining\"";
    return wrong.empty() ? wrong : wrong + "; points are numbers";
}

platform::Json::Value QuorletStats::toJson() const {
    platform::Json::Value out = platform::Json::Value::object();
    out["working"] = working;
    out["cooking"] = cooking;
    out["mining"] = mining;
    return out;
}

} // namespace game
