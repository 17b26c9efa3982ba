#include "kite/util/_KtSave/KtSharedObject.h"

#include "kite/KtG.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtSave.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "platform/app/StorageTrouble.h"
#include "platform/errors/Error.h"
#include "platform/util/FileInput.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Log.h"
#include "platform/util/Path.h"
#include "platform/util/SaidOnce.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace kite {

namespace {

constexpr std::string_view kEngineSaveLines = KtSharedObject::kSaidScope;

[[noreturn]] void invalidName(const std::string& text) {
    throw platform::Error("Error: Invalid name:\"" + text + "\".");
}

// A "." or ".." part (between "/" or "\") would let a save climb out of its
// folder once the path is normalised; NUL would cut the path short.
bool hasDotPart(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        if (part == "." || part == "..") return true;
        start = end + 1;
    }
    return text.find('\0') != std::string::npos;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t start = 0, hit;
    while ((hit = s.find(from, start)) != std::string::npos) {
        out += s.substr(start, hit - start) + to;
        start = hit + from.size();
    }
    s = out + s.substr(start);
}

// The file gave no record when it was loaded (problem says why); its
// settings may still be had by hand, so it is kept beside itself before a
// write replaces it.
void keepUnreadable(const std::string& path, std::string problem) {
    std::string copy = platform::FileSystem::keepCopy(path, KtSharedObject::unreadableSuffix);
    if (problem.size() > 200) problem = problem.substr(0, 200) + "...";
    if (KtG::log)
        KtG::log->advanced(platform::printable("The engine save " + path + " could not be read (" + problem +
                                               "); it is kept as " + copy + " and a new one is written."),
                           LogStyle::ERROR, true);
}

// Something at path that is no regular file (a named pipe would hold the open
// for ever) is never read or written over: said once, when it is first met.
// A folder is no file at all, as before.
bool notRegular(const std::string& path) {
    std::string kind = platform::FileSystem::notRegularKind(path);
    if (kind.empty() || platform::FileSystem::isDirectory(path)) return false;
    if (platform::said_once::first(kEngineSaveLines, path) && KtG::log)
        KtG::log->advanced(platform::printable("The engine save " + path + " is " + kind +
                                               ", not a regular file: it is not read, and the engine's settings are "
                                               "not written there while it is."),
                           LogStyle::ERROR, true);
    return true;
}

bool isFile(const std::string& path) {
    return platform::FileSystem::exists(path) && !platform::FileSystem::isDirectory(path);
}

[[noreturn]] void tooLarge(const std::string& size) {
    throw platform::Error("it is " + size + " bytes, more than an engine save can be (" +
                          std::to_string(KtSharedObject::maxFileSize) + " at most)");
}

// The whole file, refused by its size before it is read, and while it is read
// should it grow meanwhile.
std::string readSave(const std::string& path) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > KtSharedObject::maxFileSize) tooLarge(std::to_string(size));
    platform::FileInput input(path);
    std::string text;
    std::uint8_t buffer[65536];
    while (std::size_t n = input.read(buffer, sizeof buffer)) {
        text.append(reinterpret_cast<const char*>(buffer), n);
        if (text.size() > KtSharedObject::maxFileSize) tooLarge("over " + std::to_string(KtSharedObject::maxFileSize));
    }
    return text;
}

} // namespace

std::unique_ptr<std::map<std::string, std::shared_ptr<KtSharedObject>>>& KtSharedObject::all() {
    static std::unique_ptr<std::map<std::string, std::shared_ptr<KtSharedObject>>> registry;
    return registry;
}

void KtSharedObject::resetRegistry() { all().reset(); }

void KtSharedObject::resetStatics() {
    resetRegistry();
    beforeExitFlush = nullptr;
    writeFailureHook = nullptr;
    platform::said_once::forget(kEngineSaveLines);
}

void KtSharedObject::init() {
    if (all()) return;
    all() = std::make_unique<std::map<std::string, std::shared_ptr<KtSharedObject>>>();
    const auto& env = environment();
    if (env.addExitListener) env.addExitListener([](int code) { onExit(code); });
}

void KtSharedObject::onExit(int) {
    if (!all()) return;
    if (beforeExitFlush) beforeExitFlush();
    for (auto& [key, object] : *all()) object->flush();
}

std::shared_ptr<KtSharedObject> KtSharedObject::getLocal(const std::optional<std::string>& name,
                                                         const std::optional<std::string>& localPath) {
    if (!name || name->empty()) invalidName(name ? *name : "null");
    if (hasDotPart(*name)) invalidName(*name);
    std::string path = localPath.value_or("");
    if (hasDotPart(path)) invalidName(path);

    std::string key = path + "/" + *name;
    init();
    auto& registry = *all();
    auto found = registry.find(key);
    if (found != registry.end()) return found->second;

    // An unreadable file is no failure: the save starts empty.
    std::optional<std::string> text;
    std::string problem;
    try {
        text = getData(*name, path);
    } catch (const std::exception& e) {
        problem = e.what();
    } catch (...) {
        problem = "unknown error";
    }
    if (path.empty()) path = getDefaultLocalPath();
    // Flushes killed before their rename left temporary files beside the save.
    try {
        platform::FileSystem::removeStaleTemporaries(getPath(path, *name));
    } catch (...) {
    }

    auto object = std::make_shared<KtSharedObject>();
    object->data = KtRecord::make();
    object->localPath_ = path;
    object->name_ = *name;
    if (text && !text->empty()) {
        try {
            // Bytes after the record are no part of any save this engine
            // wrote: the file is unreadable, and kept as such.
            object->data = KtSolFormat::readWhole(*text);
            if (!object->data.asRecord()) problem = "it holds no record";
        } catch (const std::exception& e) {
            // A damaged file gives the empty record.
            problem = e.what();
        } catch (...) {
            problem = "unknown error";
        }
    }
    // Only the file at the save's own place is written over.
    try {
        if (!problem.empty() && isFile(getPath(path, *name))) object->unreadable_ = problem;
    } catch (...) {
        // No storage folder: nothing there to keep.
    }
    registry.emplace(key, object);
    return object;
}

std::string KtSharedObject::getDefaultLocalPath() {
    std::optional<std::string> company = meta("company");
    if (!company || company->empty()) return defaultFolderName;
    return KtSave::validate(*company);
}

std::string KtSharedObject::getPath(const std::string& localPath, const std::string& name) {
    std::string local = localPath.empty() ? getDefaultLocalPath() : localPath;
    std::string directory = platform::Path::normalize(storageDirectory() + "/../../../" + local) + "/";
    std::string file = name;
    replaceAll(file, "//", "/");
    replaceAll(file, "//", "/");
    if (!file.empty() && file.front() == '/') file.erase(0, 1);
    if (!file.empty() && file.back() == '/') file.pop_back();
    return directory + markFolders(file) + ".sol";
}

std::optional<std::string> KtSharedObject::getData(const std::string& name, const std::string& localPath) {
    std::string path = getPath(localPath, name);
    if (!platform::FileSystem::exists(path)) {
        path = platformPath(localPath, name);
        if (!platform::FileSystem::exists(path)) return std::nullopt;
    }
    if (notRegular(path)) return std::nullopt;
    return readSave(path);
}

int KtSharedObject::flush(int) {
    auto record = data.asRecord();
    if (!record || record->empty()) return 0;
    // The save folder was moved or replaced under the run: its one line is
    // said, and the engine save beside it, another copy's now, is not written.
    if (platform::StorageTrouble::stopped()) return 1;
    std::string text = KtSolFormat::write(data);
    try {
        // A run that could not lock the game's save folder keeps nothing.
        if (auto why = platform::StorageTrouble::keepingNothing()) throw platform::Error(*why);
        std::string path = getPath(localPath_, name_);
        if (notRegular(path)) {
            // Said when first met; the settings are not kept all the same.
            platform::StorageTrouble::note(platform::printable("The engine save " + path + " is " +
                                                               platform::FileSystem::notRegularKind(path) +
                                                               ", not a regular file"),
                                           platform::StorageTrouble::Cost::VolumeSettings, kTroubleKey + path);
            return 0;
        }
        std::string directory = platform::Path::directory(path);
        if (!directory.empty() && !platform::FileSystem::exists(directory)) mkdir(directory);
        if (!unreadable_.empty() && isFile(path)) keepUnreadable(path, unreadable_);
        unreadable_.clear();
        platform::FileSystem::writeTextAtomic(path, text, writeFailureHook);
        platform::StorageTrouble::resolve(kTroubleKey + path);
        // Written: a failure met again later is a new cause with its line.
        if (!unwritten_.empty()) platform::said_once::forget(kEngineSaveLines, unwritten_);
        unwritten_.clear();
    } catch (const std::exception& e) {
        reportUnwritten(e.what());
        return 1;
    } catch (...) {
        reportUnwritten("unknown error");
        return 1;
    }
    return 0;
}

void KtSharedObject::reportUnwritten(const std::string& reason) {
    std::string path;
    try {
        path = getPath(localPath_, name_);
    } catch (const std::exception&) {
        path = markFolders(name_) + ".sol"; // no storage folder to be had
    }
    const std::string line = platform::printable("Could not write the engine save " + path + ": " + reason);
    // One line for one cause: the flushes after it meet it again.
    if (platform::said_once::first(kEngineSaveLines, line) && KtG::log) KtG::log->advanced(line, LogStyle::ERROR, true);
    unwritten_ = line;
    platform::StorageTrouble::note(platform::printable(reason), platform::StorageTrouble::Cost::VolumeSettings,
                                   kTroubleKey + path);
}

bool KtSharedObject::clear() {
    data = KtRecord::make();
    if (platform::StorageTrouble::keepingNothing()) return false;
    try {
        std::string path = getPath(localPath_, name_);
        if (platform::FileSystem::exists(path)) platform::FileSystem::deleteFile(path);
        return !platform::FileSystem::exists(path);
    } catch (...) {
        return false;
    }
}

} // namespace kite
