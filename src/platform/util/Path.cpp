/*
 * Works on paths purely as text. Normalising cuts the text at its slashes, resolves "." and ".."
 * on a list used as a stack, joins the list and collapses doubled slashes; join feeds its parts
 * through the same route. The functions that take a path apart look for "/" alone, so a path with
 * backslashes must be normalised before it reaches them. childPath relies on a name check instead
 * of normalising, and raises an error for a name that fails it.
 */
#include "platform/util/Path.h"

#include "platform/errors/Error.h"

#include <algorithm>

namespace platform {

namespace {

// Keeps empty pieces: "/a/" gives "", "a", "", which is how a leading or trailing slash survives
// the later join.
std::vector<std::string> splitSlashes(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

std::string joinSegments(const std::vector<std::string>& segments) {
    std::string out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) out += '/';
        out += segments[i];
    }
    return out;
}

// Every run of "/" becomes one, except slashes right after a ":".
std::string collapseSlashes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/' && !out.empty() && out.back() == '/' && i >= 1) {
            // Keep a slash that follows ":" or a ":/" prefix already kept.
            std::size_t k = out.size();
            while (k > 0 && out[k - 1] == '/') --k;
            if (k > 0 && out[k - 1] == ':') {
                out += c;
            }
            continue;
        }
        out += c;
    }
    return out;
}

std::size_t fileNameStart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

std::string Path::normalize(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::vector<std::string> list;
    for (const std::string& segment : splitSlashes(text)) {
        if (segment == "..") {
            if (!list.empty() && list.back() != "..") {
                list.pop_back();
            } else {
                list.push_back(segment);
            }
        } else if (segment.empty()) {
            // An empty piece counts once something precedes it or when the text began with "/".
            // Otherwise it is dropped, so ".//x" becomes "x" and not the absolute "/x".
            if (!list.empty() || (!text.empty() && text[0] == '/')) list.push_back(segment);
        } else if (segment != ".") {
            list.push_back(segment);
        }
    }
    return collapseSlashes(joinSegments(list));
}

std::string Path::join(const std::vector<std::string>& parts) {
    std::vector<std::string> kept;
    for (const std::string& part : parts) {
        // An empty first part would put a "/" in front and turn a relative path into an absolute
        // one.
        if (!part.empty()) kept.push_back(part);
    }
    return normalize(joinSegments(kept));
}

std::string Path::withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string Path::directory(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return "";
    // Cutting at position 0 would give "", which stands for no folder at all.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string Path::fileName(std::string_view path) {
    return std::string(path.substr(fileNameStart(path)));
}

std::string Path::extension(std::string_view path) {
    // The search covers the file name alone, so "a.b/c" has no extension. A leading dot counts:
    // ".cfg" gives "cfg".
    std::string_view name = path.substr(fileNameStart(path));
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    return std::string(name.substr(dot + 1));
}

std::string Path::withoutExtension(std::string_view path) {
    std::size_t start = fileNameStart(path);
    std::size_t dot = path.substr(start).rfind('.');
    if (dot == std::string_view::npos) return std::string(path);
    return std::string(path.substr(0, start + dot));
}

bool Path::isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given because the literal holds a NUL, where a plain C string would end.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string Path::childPath(std::string_view dir, std::string_view name) {
    if (!isSafeFileName(name)) {
        std::string shown;
        // A raw NUL would end the message early for a reader that takes it as a C string.
        for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        throw Error("Unsafe file name: \"" + shown + "\"");
    }
    std::string out(dir);
    if (out.empty() || out.back() != '/') out += '/';
    return out + std::string(name);
}

} // namespace platform
