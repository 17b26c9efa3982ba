#pragma once

#include <optional>
#include <utility>

namespace kite {

// A pair of values; end defaults to start.
template <class T>
class KtRange {
public:
    T start;
    T end;

    explicit KtRange(T start_, std::optional<T> end_ = std::nullopt)
        : start(start_), end(end_ ? std::move(*end_) : start_) {}
};

} // namespace kite
