#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Text-level path handling with "/" as the separator. Nothing here touches the disk.
class Path {
public:
    // Backslashes become "/", "." segments go, ".." removes the segment before it
    // (or stays when there is none), then runs of "/" collapse to one except
    // right after a ":" (so "http://x" keeps its double slash).
    static std::string normalize(std::string_view path);

    // Puts the non-empty parts together with "/" between them and normalises.
    static std::string join(const std::vector<std::string>& parts);

    // The folder with one "/" at its end. An empty folder stays empty: it is
    // the working folder, and "/" would be the root.
    static std::string withTrailingSlash(std::string dir);
    // Everything before the last "/" ("" when there is none; "/" for "/x").
    static std::string directory(std::string_view path);
    // Text after the last "/" (the whole text when there is none).
    static std::string fileName(std::string_view path);
    // Text after the last "." of the file name, "" when it has none.
    static std::string extension(std::string_view path);
    // The path without the last "." of the file name and what follows it.
    static std::string withoutExtension(std::string_view path);

    // A name that stays inside its folder: not empty, not "." or "..", and free
    // of "/", "\" and NUL.
    static bool isSafeFileName(std::string_view name);
    // dir + "/" + name for a safe name; raises platform::Error otherwise. The
    // name is never normalised, so it can not climb out of dir.
    static std::string childPath(std::string_view dir, std::string_view name);
};

} // namespace platform
