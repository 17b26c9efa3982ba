#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A run of frame times summed up as the game benchmarks print them.
struct FrameFigures {
    double median = 0, worst = 0, percentile = 0;
};

// `percent` picks the percentile beside the median and the worst frame.
inline FrameFigures frameFigures(std::vector<double> v, int percent) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back(),
            v[std::min(n - 1, n * static_cast<std::size_t>(percent) / 100)]};
}

inline double medianOf(std::vector<double> v) { return frameFigures(std::move(v), 50).median; }
