/*
 * Produces repeatable pseudo-random integers and fractions from one state value. Each draw
 * advances that state through step and scales the result into the requested range, so the number
 * and order of draws shape what follows. Excluded values are rejected by drawing again, which uses
 * up further steps.
 */
#include "kite/math/KtRandom.h"

#include "kite/KtG.h"
#include "kite/math/KtNumeric.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace kite {

namespace {

// The platform's uniform number in [0, 1), for unseeded starts.
double platformUniform() {
    std::random_device device;
    return static_cast<double>(device()) / 4294967296.0;
}

bool contains(std::span<const int32_t> values, int64_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

KtRandom::KtRandom(std::optional<int32_t> seed) {
    if (seed) setSeed(*seed);
    else resetInitialSeed();
}

int32_t KtRandom::clampSeed(int64_t seed) { return clampInt32(seed, 1, kMaxSeed); }

void KtRandom::setSeed(int32_t seed) {
    initialSeed_ = clampSeed(seed);
    internalSeed_ = initialSeed_;
}

int32_t KtRandom::resetInitialSeed() {
    // The product can truncate to 0, which clampSeed lifts to 1: a state of 0 would stay 0
    // forever.
    setSeed(clampSeed(toInt32(platformUniform() * kModulus)));
    return initialSeed_;
}

double KtRandom::step() {
    // The state is below 2^31 and the multiplier below 2^16, so the product stays under 2^53 and
    // is exact in a double. State 1 gives 48271, then 182605794.
    internalSeed_ = std::fmod(internalSeed_ * kMultiplier, static_cast<double>(kModulus));
    return internalSeed_;
}

bool KtRandom::allExcluded(int64_t lo, int64_t span, std::span<const int32_t> excludes) {
    // Distinct excluded values inside the range; no allocation.
    int64_t distinct = 0;
    for (size_t i = 0; i < excludes.size(); ++i) {
        int64_t value = excludes[i];
        if (value < lo || value >= lo + span) continue;
        // Looks only at earlier entries, so repeats count once: for 1 to 3, excluding {1, 1, 2, 9}
        // gives 2 of 3 values.
        if (!contains(excludes.first(i), value)) ++distinct;
    }
    return distinct >= span;
}

int32_t KtRandom::int_(int32_t min, int32_t max, IntExcludes excludes) {
    if (min == 0 && max == kInt32Max && !excludes) return static_cast<int32_t>(step());
    // Returns without a draw, so the sequence does not advance.
    if (min == max) return min;

    int64_t lo = std::min(min, max);
    int64_t hi = std::max(min, max);
    // 64-bit: a span of 2^31 or more would overflow 32-bit arithmetic.
    int64_t span = hi - lo + 1;
    auto candidate = [&] {
        // For 1 to 6 the span is 6; a state near half the modulus gives floor(0.5 * 6 + 1) = 4.
        return static_cast<int32_t>(std::floor(step() / kModulus * static_cast<double>(span) + static_cast<double>(lo)));
    };

    int32_t first = candidate();
    if (!excludes || !contains(*excludes, first)) return first;
    if (allExcluded(lo, span, *excludes)) {
        if (KtG::log) {
            KtG::log->advanced("KtRandom.int: every value from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                   " is excluded; returning " + std::to_string(first),
                               LogStyle::WARNING, true);
        }
        return first;
    }
    for (;;) {
        int32_t value = candidate();
        if (!contains(*excludes, value)) return value;
    }
}

double KtRandom::float_(double min, double max, FloatExcludes excludes) {
    if (min == 0 && max == 1 && !excludes) return step() / kModulus;
    if (min == max) return min;
    // Swaps the bounds through their sum: 5 and 2 give sum 7, then max 5 and min 2.
    if (min > max) {
        double sum = min + max;
        max = sum - max;
        min = sum - max;
    }
    for (;;) {
        double value = step() / kModulus * (max - min) + min;
        if (!excludes || std::find(excludes->begin(), excludes->end(), value) == excludes->end()) return value;
    }
}

} // namespace kite
