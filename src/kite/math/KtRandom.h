#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kite {

// The engine's seeded generator (Lehmer / MINSTD: multiplier 48271, modulus
// 2^31 - 1). Its sequence is fully determined by the seed; KtG::random is the
// instance the engine and the game draw from.
//
// int_ and float_ are the draws named "int" and "float" elsewhere (the
// trailing underscore only avoids the C++ keywords).
class KtRandom {
public:
    static constexpr double kMultiplier = 48271;
    static constexpr int32_t kModulus = 2147483647;
    static constexpr int32_t kMaxSeed = kModulus - 1;

    using IntExcludes = std::optional<std::span<const int32_t>>;
    using FloatExcludes = std::optional<std::span<const double>>;

    // Without a seed, a fresh one as resetInitialSeed makes it. Seeds are
    // clamped to 1..2147483646.
    explicit KtRandom(std::optional<int32_t> seed = std::nullopt);

    int32_t initialSeed() const { return initialSeed_; }
    double internalSeed() const { return internalSeed_; }
    // Restarts the sequence from seed (clamped).
    void setSeed(int32_t seed);
    int32_t resetInitialSeed();

    // A uniform integer from the smaller to the larger of min and max, both
    // included, not in excludes. Any range of int32 works. When excludes
    // leave no value of the range, one warning is logged and the first
    // candidate is returned (instead of drawing forever).
    int32_t int_(int32_t min = 0, int32_t max = 2147483647, IntExcludes excludes = std::nullopt);

    // A uniform number from min towards max, never equal to a member of
    // excludes.
    double float_(double min = 0, double max = 1, FloatExcludes excludes = std::nullopt);

private:
    double step();
    static int32_t clampSeed(int64_t seed);
    static bool allExcluded(int64_t lo, int64_t span, std::span<const int32_t> excludes);

    int32_t initialSeed_ = 1;
    double internalSeed_ = 1;
};

} // namespace kite
