/*
 * Searches a vector of pairs linearly, which keeps writing order; a key appears at most once
 * because operator[] is the only inserter and searches first.
 */
#include "platform/app/ApplicationMeta.h"

#include <algorithm>

namespace platform {

// The reference is good only until a later insertion or removal moves the entries.
std::string& ApplicationMeta::operator[](const std::string& key) {
    for (auto& e : entries_)
        if (e.first == key) return e.second;
    entries_.emplace_back(key, std::string());
    return entries_.back().second;
}

std::optional<std::string> ApplicationMeta::get(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return e.second;
    return std::nullopt;
}

bool ApplicationMeta::remove(const std::string& key) {
    return std::erase_if(entries_, [&](const Entry& e) { return e.first == key; }) > 0;
}

} // namespace platform
