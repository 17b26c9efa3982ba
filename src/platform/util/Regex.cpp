/*
 * Wraps PCRE2 so that callers see strings, optionals and platform::Error instead of its handles
 * and codes. The constructor compiles the pattern once, and the compiled code is then reused by
 * each operation. Matching, searching and splitting go through Impl::run with match data made for
 * that call, while replacing hands the whole job to PCRE2's own substitution. Offsets are in
 * bytes, and text that is not valid UTF-8 raises an error.
 */
#include "platform/util/Regex.h"

#include "platform/errors/Error.h"

// Must come before the header, which uses it to choose the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace platform {

namespace {

std::string pcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (n < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

PCRE2_SPTR subject(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

// Owns the match data for one call. It is sized from the pattern, so there is room for each of its
// groups.
struct MatchData {
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (data == nullptr) throw Error("Regex: out of memory");
    }
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* data;
};

// Steps over UTF-8 continuation bytes (10xxxxxx): from 0 in a text that starts with C3 A9 it
// returns 2.
std::size_t nextCharEnd(std::string_view text, std::size_t pos) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

} // namespace

struct Regex::Impl {
    pcre2_code* code = nullptr;
    // The code is still null when compiling failed; PCRE2 accepts that.
    ~Impl() { pcre2_code_free(code); }

    // Runs one match; false when there is none, raises on a matching error.
    bool run(std::string_view text, std::size_t start, std::uint32_t options, MatchData& md) const {
        int rc = pcre2_match(code, subject(text), text.size(), start, options, md.data, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        if (rc < 0) throw Error("Regex match failed: " + pcreMessage(rc));
        return true;
    }
};

Regex::Regex(std::string_view pattern, bool caseless) : impl_(std::make_unique<Impl>()) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::uint32_t options = PCRE2_UTF | (caseless ? PCRE2_CASELESS : 0);
    impl_->code = pcre2_compile(subject(pattern), pattern.size(), options, &error, &offset, nullptr);
    if (impl_->code == nullptr) {
        throw Error("Invalid regular expression \"" + std::string(pattern) + "\" at offset " + std::to_string(offset) +
                    ": " + pcreMessage(error));
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it. A moved-from Regex holds
// no Impl and may only be destroyed or assigned to.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::match(std::string_view text) const {
    MatchData md(impl_->code);
    // Both anchors make PCRE2 try further alternatives until one spans the text: "a|ab" matches
    // "ab", though a plain search would stop at "a".
    return impl_->run(text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, md);
}

std::optional<Regex::Match> Regex::search(std::string_view text, std::size_t start) const {
    if (start > text.size()) return std::nullopt;
    MatchData md(impl_->code);
    // The whole text is passed with an offset, not a cut one, so "^" and lookbehinds still see
    // what precedes start.
    if (!impl_->run(text, start, 0, md)) return std::nullopt;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    // This counts the pattern's groups plus the whole match, so trailing groups that took no part
    // still get an entry.
    std::uint32_t count = pcre2_get_ovector_count(md.data);
    Match m;
    m.position = ov[0];
    for (std::uint32_t i = 0; i < count; ++i) {
        if (ov[2 * i] == PCRE2_UNSET) {
            m.groups.emplace_back(std::nullopt);
        } else {
            m.groups.emplace_back(std::string(text.substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i])));
        }
    }
    return m;
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const {
    // With the overflow option, a buffer that is too small makes PCRE2 report the size it needs,
    // terminating zero included.
    std::uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
    std::string out(text.size() + replacement.size() + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE size = out.size();
        int rc = pcre2_substitute(impl_->code, subject(text), text.size(), 0, options, nullptr, nullptr,
                                  subject(replacement), replacement.size(),
                                  reinterpret_cast<PCRE2_UCHAR*>(out.data()), &size);
        // The second try has the exact size. Replacing "a" in "aaa" by 10 bytes needs 31, but the
        // first buffer has 3 + 10 + 16 = 29.
        if (rc == PCRE2_ERROR_NOMEMORY && attempt == 0) {
            out.assign(size, '\0');
            continue;
        }
        if (rc < 0) throw Error("Regex replace failed: " + pcreMessage(rc));
        out.resize(size);
        return out;
    }
    throw Error("Regex replace failed: output size");
}

std::vector<std::string> Regex::split(std::string_view text) const {
    std::vector<std::string> pieces;
    MatchData md(impl_->code);
    std::size_t pieceStart = 0;
    std::size_t searchFrom = 0;
    while (searchFrom <= text.size() && impl_->run(text, searchFrom, 0, md)) {
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
        // An empty match moves only the search on, by a whole character, or the loop would find it
        // forever. pieceStart stays: "x*" splits "axb" into "a" and "b".
        if (ov[1] == ov[0]) {
            if (ov[0] >= text.size()) break;
            searchFrom = nextCharEnd(text, ov[0]);
            continue;
        }
        pieces.emplace_back(text.substr(pieceStart, ov[0] - pieceStart));
        pieceStart = searchFrom = ov[1];
    }
    // The tail is added even when empty, so "a," split at "," gives "a" and "", and an empty text
    // gives one empty piece.
    pieces.emplace_back(text.substr(pieceStart));
    return pieces;
}

} // namespace platform
