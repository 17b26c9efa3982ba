/*
 * Turns a KtDynamic value into the tagged text of a save and parses such text back. Writer
 * recurses through the value and appends to one string; Reader moves a single position forward
 * through the text, lets the tag it meets choose the parser, and recurses for records and lists.
 * Both sides number strings in the order they first appear in the text, so the two tables must
 * grow in step or references resolve to the wrong string. Neither object outlives its call, so
 * numbering restarts at 0 for each text.
 */
#include "kite/util/_KtSave/KtSolFormat.h"

#include "kite/KtError.h"
#include "kite/util/KtStringUtil.h"
#include "platform/errors/Error.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <vector>

namespace kite {

namespace {

// '%' and '+' must stay out of this set: the reader takes a bare '%' as the start of an escape and
// a bare '+' as a space.
bool keptAsIs(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '!': case '\'': case '(': case ')': case '*': case '-': case '.': case '_': return true;
    default: return false;
    }
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: "é" (C3 A9) gives
// "%C3%A9". The unsigned loop variable keeps the shift from producing a negative index into hex
// for bytes above 7F.
std::string encode(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

class Writer {
public:
    std::string out;

    void value(const KtDynamic& v, int depth) {
        // The outermost value has depth 0, so depth 64 still passes and 65 throws. Without the
        // limit a record that contains itself would recurse until the stack ran out.
        if (depth > KtSolFormat::maxDepth) throw KtError("Cannot serialize a value nested this deeply");
        switch (v.kind()) {
        case KtDynamic::Kind::Null: out += 'n'; break;
        case KtDynamic::Kind::Bool: out += v.asBool() ? 't' : 'f'; break;
        case KtDynamic::Kind::Int: integer(v.asInt()); break;
        case KtDynamic::Kind::Float: number(v.asNumber()); break;
        case KtDynamic::Kind::String: string(v.asString()); break;
        case KtDynamic::Kind::List:
            out += 'a';
            for (const KtDynamic& item : *v.asList()) value(item, depth + 1);
            out += 'h';
            break;
        case KtDynamic::Kind::Record:
            out += 'o';
            // Keys go through string() like values do, so a record with key "a" and value "a"
            // becomes "oy1:aR0g".
            for (const auto& [key, field] : *v.asRecord()) {
                string(key);
                value(field, depth + 1);
            }
            out += 'g';
            break;
        }
    }

private:
    std::unordered_map<std::string, std::size_t> strings_;

    void integer(int32_t i) {
        if (i == 0) {
            out += 'z';
        } else {
            out += 'i';
            out += std::to_string(i);
        }
    }

    void number(double d) {
        if (std::isnan(d)) {
            out += 'k';
        } else if (std::isinf(d)) {
            out += d < 0 ? 'm' : 'p';
        } else {
            char buf[40];
            // Fifteen significant digits can drop the last bits of a double: 0.30000000000000004
            // is written as "d0.3". A whole number such as 2.0 becomes "d2", and the tag alone
            // keeps it a Float on reading.
            std::snprintf(buf, sizeof buf, "%.15g", d);
            out += 'd';
            out += buf;
        }
    }

    void string(const std::string& s) {
        auto it = strings_.find(s);
        if (it != strings_.end()) {
            out += 'R';
            out += std::to_string(it->second);
            return;
        }
        // The size is taken before the insertion, so the first string gets index 0, matching its
        // position in the reader's vector.
        strings_.emplace(s, strings_.size());
        std::string encoded = encode(s);
        out += 'y';
        // The length counts encoded characters, not the original bytes: "a b" is written as
        // "y5:a%20b".
        out += std::to_string(encoded.size());
        out += ':';
        out += encoded;
    }
};

[[noreturn]] void fail(const std::string& why) { throw platform::Error("Invalid save data: " + why); }

// Runs on the decoded bytes. The lead byte tells how many continuation bytes (10xxxxxx) must
// follow: C3 shifted right by 5 is 6, so one more is expected.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        if (c < 0x80) extra = 0;
        else if ((c >> 5) == 6) extra = 1;
        else if ((c >> 4) == 14) extra = 2;
        else if ((c >> 3) == 30) extra = 3;
        else return false;
        // Since i is below the size here, the subtraction cannot wrap, and the loop after it stays
        // inside the string.
        if (extra > s.size() - i - 1) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    // Keeps a view and not a copy, so the caller's text must stay alive while the reader is in
    // use.
    explicit Reader(std::string_view text) : text_(text) {}

    std::size_t rest() const { return text_.size() - pos_; }

    KtDynamic value(int depth) {
        if (depth > KtSolFormat::maxDepth) fail("nesting too deep");
        char tag = next();
        switch (tag) {
        case 'n': return {};
        case 't': return true;
        case 'f': return false;
        case 'z': return int32_t(0);
        case 'i': return integer();
        case 'd': return number();
        case 'k': return std::numeric_limits<double>::quiet_NaN();
        case 'm': return -std::numeric_limits<double>::infinity();
        case 'p': return std::numeric_limits<double>::infinity();
        case 'y': return newString();
        case 'R': return oldString();
        case 'o': return record(depth);
        case 'a': return list(depth);
        // The byte as it reads: a NUL would end the error's text there.
        default: fail("unknown tag '" + KtStringUtil::printable(std::string(1, tag)) + "'");
        }
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<std::string> strings_;

    char next() {
        if (pos_ >= text_.size()) fail("unexpected end");
        return text_[pos_++];
    }
    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    // Decimal digits that must fit the range; none at all is a fault.
    uint64_t digits(uint64_t limit) {
        std::size_t start = pos_;
        uint64_t n = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            n = n * 10 + static_cast<uint64_t>(text_[pos_] - '0');
            // Testing after each digit keeps n within the limit before the next multiplication, so
            // a long run of digits is refused before it can wrap around.
            if (n > limit) fail("number out of range");
            ++pos_;
        }
        if (pos_ == start) fail("digits expected");
        return n;
    }

    KtDynamic integer() {
        bool negative = at('-');
        if (negative) ++pos_;
        // The negative range reaches one further: "-2147483648" is accepted, while 2147483648
        // without the sign is out of range. The negation below is done in 64 bits because that
        // magnitude does not fit int32_t.
        uint64_t limit = negative ? uint64_t(1) << 31 : (uint64_t(1) << 31) - 1;
        uint64_t n = digits(limit);
        return static_cast<int32_t>(negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n));
    }

    KtDynamic number() {
        std::size_t start = pos_;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            bool ok = (c >= '+' && c <= '/') || (c >= '0' && c <= '9') || c == 'e' || c == 'E';
            if (!ok) break;
            ++pos_;
        }
        std::string_view s = text_.substr(start, pos_ - start);
        // std::from_chars does not accept a leading plus sign.
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        // std::from_chars leaves d untouched when it finds no number or one out of range, so such
        // text yields NaN and not an error.
        double d = std::numeric_limits<double>::quiet_NaN();
        std::from_chars(s.data(), s.data() + s.size(), d);
        return d;
    }

    KtDynamic newString() {
        uint64_t len = digits(text_.size());
        if (next() != ':') fail("':' expected");
        // The first check compared the length with the whole text; this one compares it with what
        // is left after the colon, before the view is cut.
        if (len > text_.size() - pos_) fail("string runs past the end");
        std::string_view raw = text_.substr(pos_, len);
        pos_ += len;
        std::string s;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%') {
                // Both hex digits must lie inside this string, so "%4" at its end fails instead of
                // borrowing from the text behind it.
                if (i + 2 >= raw.size()) fail("bad escape");
                int hi = hexDigit(raw[i + 1]), lo = hexDigit(raw[i + 2]);
                if (hi < 0 || lo < 0) fail("bad escape");
                s += static_cast<char>(hi * 16 + lo);
                i += 2;
            } else if (raw[i] == '+') {
                s += ' ';
            } else {
                s += raw[i];
            }
        }
        if (!validUtf8(s)) fail("string is not UTF-8");
        // Added even if an equal string is already there, because references count the 'y' entries
        // by position.
        strings_.push_back(s);
        return s;
    }

    KtDynamic oldString() {
        // With an empty table, size() - 1 would wrap to a huge limit and let any index through.
        if (strings_.empty()) fail("string reference without strings");
        uint64_t n = digits(strings_.size() - 1);
        return strings_[n];
    }

    KtDynamic record(int depth) {
        auto rec = KtRecord::make();
        while (true) {
            char tag = next();
            // The end tag is looked for only where a key would start; a 'g' inside a string is
            // consumed by its length.
            if (tag == 'g') return rec;
            KtDynamic key;
            if (tag == 'y') {
                key = newString();
            } else if (tag == 'R') {
                key = oldString();
            } else {
                fail("record key is not a string");
            }
            rec->set(key.asString(), value(depth + 1));
        }
    }

    KtDynamic list(int depth) {
        auto items = std::make_shared<KtList>();
        while (true) {
            // Peeks without consuming, since any other character is the tag that value() must read
            // itself. At the end of the text at() is false and value() raises the error, so an
            // unclosed list cannot loop forever.
            if (at('h')) {
                ++pos_;
                return KtDynamic(items);
            }
            items->push_back(value(depth + 1));
        }
    }
};

} // namespace

std::string KtSolFormat::write(const KtDynamic& value) {
    Writer w;
    w.value(value, 0);
    return w.out;
}

KtDynamic KtSolFormat::read(std::string_view text) {
    Reader r(text);
    return r.value(0);
}

KtDynamic KtSolFormat::readWhole(std::string_view text) {
    Reader r(text);
    KtDynamic value = r.value(0);
    // Even a trailing newline counts: "z" followed by one fails with "1 byte follows the value",
    // whereas read() would return 0.
    if (std::size_t rest = r.rest(); rest > 0)
        fail(std::to_string(rest) + (rest == 1 ? " byte follows" : " bytes follow") + " the value");
    return value;
}

} // namespace kite
