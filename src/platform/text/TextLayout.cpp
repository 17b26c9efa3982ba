/*
 * Turns formatted text into positioned glyphs, lines and underlines. Shaper first gives each
 * character its font, glyphs and advance; paragraphs are then cut at line breaks and split into
 * lines by those advances. Lines are measured and stacked before any glyph is placed, since
 * alignment in an automatic width depends on the widest line. Character indices into the input
 * text tie all the steps together, so the formats must match the text one for one.
 */
#include "platform/text/TextLayout.h"

#include "platform/text/Font.h"

#include <hb.h>

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace platform {

namespace {

struct ShapedGlyph {
    std::uint32_t gid;
    double xOffset;  // from the character's pen position
    double yOffset;
};

// What each character contributes once shaped.
struct CharInfo {
    // Null when no font was chosen; the character then has no glyphs and just its letter spacing
    // as advance.
    FontFace* face = nullptr;
    FontChoice choice;
    double advance = 0;
    // Can be empty for a character with a font too: when several characters form one glyph, it is
    // stored at the character its cluster names.
    std::vector<ShapedGlyph> glyphs;
};

bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

class Shaper {
public:
    // Keeps a reference to the input, which must outlive the shaper; the vector returned by run()
    // belongs to the shaper as well.
    explicit Shaper(const TextLayoutInput& in) : in_(in), chars_(in.text.size()) {}

    std::vector<CharInfo>& run() {
        // Fonts are chosen for the whole text first, because the search for runs compares the
        // faces of neighbouring characters.
        for (std::size_t i = 0; i < chars_.size(); ++i) choose(i);
        std::size_t i = 0;
        while (i < chars_.size()) {
            std::size_t j = i + 1;
            while (j < chars_.size() && sameRun(i, j) && !isBreak(in_.text[j]) && !isBreak(in_.text[i])) ++j;
            shape(i, j);
            i = j;
        }
        return chars_;
    }

private:
    void choose(std::size_t i) {
        const ResolvedTextFormat& f = in_.formats[i];
        // Size is left out of the key: it does not affect which font is chosen, and the face for
        // the size is fetched per character below.
        auto key = std::make_tuple(f.font, f.bold, f.italic);
        auto it = choices_.find(key);
        if (it == choices_.end()) it = choices_.emplace(key, chooseFont(f.font, f.bold, f.italic)).first;
        chars_[i].choice = it->second;
        chars_[i].face = it->second.font ? &it->second.font->face(f.size) : nullptr;
    }

    // Colour, underline and letter spacing do not end a run, so kerning and ligatures carry on
    // across a change of these.
    bool sameRun(std::size_t a, std::size_t b) const {
        return chars_[a].face == chars_[b].face && chars_[a].choice.synthBold == chars_[b].choice.synthBold &&
               chars_[a].choice.synthItalic == chars_[b].choice.synthItalic;
    }

    void shape(std::size_t begin, std::size_t end) {
        FontFace* face = chars_[begin].face;
        // A break is a run of its own and keeps a zero advance, without letter spacing.
        if (isBreak(in_.text[begin])) return;
        if (face && face->valid()) {
            hb_buffer_t* buf = hb_buffer_create();
            // HarfBuzz gets the whole text with the run marked inside it. It can thus see the
            // context on both sides, and its cluster values are indices into the whole text, not
            // into the run.
            hb_buffer_add_utf32(buf, reinterpret_cast<const std::uint32_t*>(in_.text.data()),
                                static_cast<int>(in_.text.size()), static_cast<unsigned>(begin),
                                static_cast<int>(end - begin));
            hb_buffer_guess_segment_properties(buf);
            // Overrides the guessed direction, because the lines are built by adding up advances
            // from left to right in character order.
            hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
            hb_shape(face->hbFont(), buf, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
            double extra = chars_[begin].choice.synthBold ? face->emboldenAdvance() : 0.0;
            for (unsigned g = 0; g < count; ++g) {
                // A cluster names the character a glyph belongs to; clamping keeps the index
                // inside this run.
                std::size_t c = std::clamp<std::size_t>(info[g].cluster, begin, end - 1);
                CharInfo& ci = chars_[c];
                // HarfBuzz positions are taken as 1/64 pixel, so 640 means 10 pixels. When a
                // character has several glyphs, each one starts where the advance so far ends.
                ci.glyphs.push_back({info[g].codepoint, ci.advance + pos[g].x_offset / 64.0, pos[g].y_offset / 64.0});
                ci.advance += pos[g].x_advance / 64.0 + extra;
            }
            hb_buffer_destroy(buf);
        }
        // Added once per character after shaping, however many glyphs it has, and also when there
        // is no valid face.
        for (std::size_t c = begin; c < end; ++c) chars_[c].advance += in_.formats[c].letterSpacing;
    }

    const TextLayoutInput& in_;
    std::vector<CharInfo> chars_;
    std::map<std::tuple<std::string, bool, bool>, FontChoice> choices_;
};

struct Paragraph {
    int begin, end;  // end: index of the break, or the text's length
};

// "a\r\nb" gives {0, 1} and {3, 4}: the pair counts as one break. A break at the end leaves an
// empty last paragraph, as "a\n" gives {0, 1} and {2, 2}. Empty text gives no paragraph and so no
// lines.
std::vector<Paragraph> paragraphs(const std::u32string& text) {
    std::vector<Paragraph> out;
    if (text.empty()) return out;
    int start = 0;
    int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        if (!isBreak(text[i])) continue;
        out.push_back({start, i});
        if (text[i] == U'\r' && i + 1 < n && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    out.push_back({start, n});
    return out;
}

double widthOf(const std::vector<CharInfo>& chars, const std::u32string& text, int b, int e) {
    while (e > b && isSpace(text[e - 1])) --e;  // trailing spaces hang outside
    double w = 0;
    for (int i = b; i < e; ++i) w += chars[i].advance;
    return w;
}

// Splits a paragraph into lines [begin, end).
std::vector<std::pair<int, int>> breakLines(const std::vector<CharInfo>& chars, const std::u32string& text,
                                            Paragraph p, double avail) {
    // Greedy filling: with 10 pixel characters and 50 available, "ab cdefg" overflows at 'e', is
    // cut after the space into [0, 3), and continues with "cd" already 20 wide, ending as [3, 8).
    std::vector<std::pair<int, int>> lines;
    int lineStart = p.begin;
    int lastBreak = -1;  // first character after the last space run
    double width = 0;
    for (int i = p.begin; i < p.end; ++i) {
        bool space = isSpace(text[i]);
        // Repeats because the part carried over may itself be too wide with this character.
        // Requiring i > lineStart leaves at least one character on a line, so the loop ends even
        // when nothing fits. Spaces never start a new line; they hang past the edge.
        while (!space && i > lineStart && width + chars[i].advance > avail) {
            if (lastBreak > lineStart) {
                lines.emplace_back(lineStart, lastBreak);
                lineStart = lastBreak;
            } else {
                lines.emplace_back(lineStart, i);  // a word wider than the line breaks by character
                lineStart = i;
            }
            lastBreak = -1;
            width = 0;
            // Characters between the cut and i have moved to the new line, so their advances count
            // there.
            for (int k = lineStart; k < i; ++k) width += chars[k].advance;
        }
        width += chars[i].advance;
        if (space) lastBreak = i + 1;
    }
    // Runs for an empty paragraph too, which therefore still takes up one line.
    lines.emplace_back(lineStart, p.end);
    return lines;
}

// Clamps the index, so the empty line after a final break, whose position equals the text length,
// takes the last character's format.
const ResolvedTextFormat& formatAt(const TextLayoutInput& in, int i) {
    if (in.formats.empty()) return in.emptyFormat;
    return in.formats[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(in.formats.size()) - 1))];
}

void measureLine(const TextLayoutInput& in, const std::vector<CharInfo>& chars, LayoutLine& line) {
    auto take = [&](FontFace* face, const ResolvedTextFormat& f) {
        // Without a face the size is split 80 to 20: size 10 gives an ascent of 8 and a descent of
        // 2.
        double a = face ? face->ascent() : f.size * 0.8;
        double d = face ? face->descent() : f.size * 0.2;
        line.ascent = std::max(line.ascent, a);
        line.descent = std::max(line.descent, d);
        line.leading = std::max(line.leading, f.leading);
    };
    // Starts below any real value so that negative leading survives the maximum; from 0 it would
    // be lost.
    line.leading = -std::numeric_limits<double>::infinity();
    if (line.end > line.begin) {
        for (int i = line.begin; i < line.end; ++i) take(chars[i].face, in.formats[i]);
    } else {
        // An empty line takes the height of the character at its position.
        const ResolvedTextFormat& f = formatAt(in, line.begin);
        FontChoice c = chooseFont(f.font, f.bold, f.italic);
        take(c.font ? &c.font->face(f.size) : nullptr, f);
    }
}

double alignOffset(int align, double room) {
    // A line wider than the box has negative room; it then starts at the left edge for every
    // alignment.
    room = std::max(0.0, room);
    switch (align) {
    case TextFormatAlign::CENTER: return room / 2;
    case TextFormatAlign::RIGHT:
    case TextFormatAlign::END: return room;
    default: return 0;
    }
}

void placeGlyphs(const TextLayoutInput& in, const std::vector<CharInfo>& chars, const LayoutLine& line,
                 double spaceExtra, TextLayoutResult& out) {
    double pen = line.x;
    // Field y grows downwards while HarfBuzz y offsets grow upwards, hence the subtraction when a
    // glyph is placed.
    double baseline = line.y + line.ascent;
    bool inUnderline = false;
    for (int i = line.begin; i < line.end; ++i) {
        const CharInfo& ci = chars[i];
        const ResolvedTextFormat& f = in.formats[i];
        for (const ShapedGlyph& g : ci.glyphs)
            out.glyphs.push_back({ci.face, g.gid, pen + g.xOffset, baseline - g.yOffset, f.color, ci.choice.synthBold,
                                  ci.choice.synthItalic, i});
        // Justification widens the spaces themselves, so an underline drawn through them stays
        // unbroken.
        double adv = ci.advance + (isSpace(in.text[i]) ? spaceExtra : 0);
        if (f.underline && ci.face) {
            // Neighbouring characters share one underline until the colour changes or a character
            // lacks an underline or a face. back() is read only when the previous character has
            // already added one.
            if (!inUnderline || out.underlines.back().color != f.color)
                out.underlines.push_back({pen, pen, baseline + ci.face->underlinePosition(),
                                          ci.face->underlineThickness(), f.color});
            out.underlines.back().x1 = pen + adv;
        }
        inUnderline = f.underline && ci.face;
        pen += adv;
    }
}

} // namespace

TextLayoutResult TextLayout::layout(const TextLayoutInput& in) {
    TextLayoutResult out;
    Shaper shaper(in);
    std::vector<CharInfo>& chars = shaper.run();
    // Without word wrap the available width is infinite, so no character can overflow and each
    // paragraph stays on one line.
    double avail = in.wordWrap ? std::max(0.0, in.width - 2 * kTextGutter) : std::numeric_limits<double>::infinity();

    std::vector<bool> lastOfParagraph;
    std::vector<int> paragraphStart;
    for (const Paragraph& p : paragraphs(in.text)) {
        auto lines = breakLines(chars, in.text, p, avail);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            LayoutLine line;
            line.begin = lines[k].first;
            line.end = lines[k].second;
            line.width = widthOf(chars, in.text, line.begin, line.end);
            measureLine(in, chars, line);
            out.lines.push_back(line);
            lastOfParagraph.push_back(k + 1 == lines.size());
            paragraphStart.push_back(p.begin);
        }
    }

    double y = kTextGutter;
    for (std::size_t k = 0; k < out.lines.size(); ++k) {
        LayoutLine& line = out.lines[k];
        line.y = y;
        y += line.height() + line.leading;
        out.textWidth = std::max(out.textWidth, line.width);
        out.textHeight += line.height() + (k + 1 < out.lines.size() ? line.leading : 0.0);
    }
    out.fieldWidth = in.autoWidth ? out.textWidth + 2 * kTextGutter : in.width;

    double room = out.fieldWidth - 2 * kTextGutter;
    for (std::size_t k = 0; k < out.lines.size(); ++k) {
        LayoutLine& line = out.lines[k];
        int align = formatAt(in, paragraphStart[k]).align;  // alignment belongs to the paragraph
        double spaceExtra = 0;
        // The last line of a paragraph keeps its natural spacing, so a short ending is not
        // stretched.
        if (align == TextFormatAlign::JUSTIFY && !lastOfParagraph[k]) {
            int e = line.end;
            while (e > line.begin && isSpace(in.text[e - 1])) --e;
            int spaces = static_cast<int>(std::count_if(in.text.begin() + line.begin, in.text.begin() + e, isSpace));
            if (spaces > 0 && room > line.width) spaceExtra = (room - line.width) / spaces;
        }
        line.x = kTextGutter + alignOffset(align, room - line.width);
        placeGlyphs(in, chars, line, spaceExtra, out);
    }
    return out;
}

std::u32string utf8ToUtf32(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte decides the length; 0 marks a byte that cannot start a character, such as
        // a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            // Each continuation byte adds 6 bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values past the Unicode range count as broken too. Just one byte is
        // skipped, so decoding picks up again at the next valid lead byte.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);  // broken UTF-8 shows as a replacement character
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

} // namespace platform
