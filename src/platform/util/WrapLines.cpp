#include "platform/util/WrapLines.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

bool isPath(std::string_view word) {
    while (!word.empty() && (word.front() == '"' || word.front() == '\'' || word.front() == '('))
        word.remove_prefix(1);
    return (word.size() > 1 && word.front() == '/') || word.substr(0, 2) == "~/";
}

// A path no longer than width as it is; a longer one in pieces that end
// after a "/", each as long as width allows (a folder name longer than width
// is not cut).
void addPath(std::string_view path, std::size_t width, std::vector<std::string>& lines) {
    while (path.size() > width) {
        std::size_t cut = path.rfind('/', width - 1);
        if (cut == std::string_view::npos || cut == 0) cut = path.find('/', width);
        if (cut == std::string_view::npos || cut + 1 >= path.size()) break;
        lines.emplace_back(path.substr(0, cut + 1));
        path.remove_prefix(cut + 1);
    }
    lines.emplace_back(path);
}

// The paragraph's words, each a view into it; runs of spaces part them.
std::vector<std::string_view> wordsOf(std::string_view paragraph) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        const std::size_t begin = paragraph.find_first_not_of(' ', at);
        if (begin == std::string_view::npos) break;
        std::size_t end = paragraph.find(' ', begin);
        if (end == std::string_view::npos) end = paragraph.size();
        words.push_back(paragraph.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// A word that ends what it belongs to: the end of a sentence or a clause,
// or a closing quote or bracket.
bool endsAPart(std::string_view word) {
    const char last = word.back();
    return last == '.' || last == ',' || last == ';' || last == ':' || last == ')' || last == '"' || last == '\'';
}

// A word that begins something else: another path, a quote, a bracket.
bool beginsAPart(std::string_view word) {
    const char first = word.front();
    return first == '(' || first == '"' || first == '\'' || isPath(word);
}

// The last word of the path that begins at words[first]. A folder's name may
// hold spaces: the words after it belong to the path as far as one of them
// goes on with a "/" (".../my saves with spaces/Velmora/"), up to the end of
// a sentence or clause or the start of something else. A last name of the
// path with a space in it cannot be told from the text that follows.
std::size_t pathEnd(const std::vector<std::string_view>& words, std::size_t first) {
    std::size_t last = first;
    for (std::size_t next = first + 1; next < words.size(); ++next) {
        if (endsAPart(words[next - 1]) || beginsAPart(words[next])) break;
        if (words[next].find('/') != std::string_view::npos) last = next;
    }
    return last;
}

void addParagraph(std::string_view paragraph, std::size_t width, std::size_t pathWidth,
                  std::vector<std::string>& lines) {
    const std::vector<std::string_view> words = wordsOf(paragraph);
    std::string line;
    auto endLine = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (isPath(word)) {
            endLine();
            // As the text has it, its spaces included.
            const std::size_t last = pathEnd(words, i);
            const std::size_t begin = static_cast<std::size_t>(word.data() - paragraph.data());
            const std::size_t end = static_cast<std::size_t>(words[last].data() - paragraph.data()) + words[last].size();
            addPath(paragraph.substr(begin, end - begin), pathWidth, lines);
            i = last;
            continue;
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) endLine();
        if (!line.empty()) line += ' ';
        line += word;
    }
    endLine();
    if (words.empty()) lines.emplace_back();  // a blank line of the text stays
}

} // namespace

std::string wrapLines(std::string_view text, std::size_t width, std::size_t pathWidth) {
    if (width == 0) width = 1;
    pathWidth = std::max(width, pathWidth);
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        addParagraph(text.substr(0, end), width, pathWidth, lines);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

} // namespace platform
