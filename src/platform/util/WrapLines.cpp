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

void addParagraph(std::string_view paragraph, std::size_t width, std::size_t pathWidth,
                  std::vector<std::string>& lines) {
    std::string line;
    bool any = false;
    auto endLine = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    while (!paragraph.empty()) {
        const std::size_t space = paragraph.find(' ');
        const std::string_view word = paragraph.substr(0, space);
        paragraph.remove_prefix(space == std::string_view::npos ? paragraph.size() : space + 1);
        if (word.empty()) continue;
        any = true;
        if (isPath(word)) {
            endLine();
            addPath(word, pathWidth, lines);
            continue;
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) endLine();
        if (!line.empty()) line += ' ';
        line += word;
    }
    endLine();
    if (!any) lines.emplace_back();  // a blank line of the text stays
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
