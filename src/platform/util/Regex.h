#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A compiled PCRE2 pattern over UTF-8 text.
class Regex {
public:
    struct Match {
        std::size_t position = 0; // byte offset of the whole match
        std::vector<std::optional<std::string>> groups; // [0] = whole match; unset groups empty
    };

    // Raises platform::Error naming the pattern, the offset and PCRE2's message.
    explicit Regex(std::string_view pattern, bool caseless = false);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // True when the whole text matches.
    bool match(std::string_view text) const;
    // First match at or after the byte offset start.
    std::optional<Match> search(std::string_view text, std::size_t start = 0) const;
    // Every match replaced; "$1" / "${name}" in the replacement refer to groups.
    std::string replaceAll(std::string_view text, std::string_view replacement) const;
    // Pieces between matches (an empty match does not split).
    std::vector<std::string> split(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
