#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The application's metadata: a string map that keeps the order of writing.
class ApplicationMeta {
public:
    using Entry = std::pair<std::string, std::string>;

    // Inserts the key at the end when new, otherwise replaces its value in place.
    std::string& operator[](const std::string& key);
    void set(const std::string& key, std::string value) { (*this)[key] = std::move(value); }
    std::optional<std::string> get(const std::string& key) const;
    bool has(const std::string& key) const { return get(key).has_value(); }
    bool remove(const std::string& key);
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

} // namespace platform
