#pragma once

#include "kite/util/KtDynamic.h"
#include "platform/display/SharedObject.h"
#include "platform/util/FileSystem.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kite {

// The file behind the engine save: every save name maps to one ".sol" file in
// a per-user folder, read once when the name is first opened and written on
// every flush and once more for every open name when the application exits.
//
// The folder is the storage directory normalised with "/../../../" and the
// local path (by default the application's company), so the save of
// "QuorletBrindory" lands in <data>/Velmora/QuorletBrindory.sol.
class KtSharedObject : public platform::SharedObject {
public:
    // The save's values: a record, or whatever value the file held.
    KtDynamic data;

    // The registered object for the name and local path, read from its file
    // on first use. Raises platform::Error "Error: Invalid name:..." for an
    // empty name and for a name or local path with a "." or ".." part, so no
    // save reaches outside its folder.
    static std::shared_ptr<KtSharedObject> getLocal(const std::optional<std::string>& name,
                                                    const std::optional<std::string>& localPath = std::nullopt);
    static std::string getPath(const std::string& localPath, const std::string& name);
    // The file's text from the engine's place or else the platform's own;
    // none when neither exists. Raises platform::Error for a file larger
    // than maxFileSize, before it is read whole.
    static std::optional<std::string> getData(const std::string& name, const std::string& localPath);
    static std::string getDefaultLocalPath();
    static void init();
    // Writes every open save; beforeExitFlush first.
    static void onExit(int exitCode);
    // Puts what is kept only in memory until the end (the sound's volume and
    // mute flag) into the records before the exit writes them.
    static inline std::function<void()> beforeExitFlush;
    // The scope of the engine save's lines said once (platform/util/SaidOnce.h).
    static constexpr std::string_view kSaidScope = "engine save";

    // Writes the record in one atomic replace; 0 when written or empty, 1 on
    // failure (the old file then stays whole). A file there that does not
    // read as a record is first kept beside it (unreadableSuffix).
    int flush(int minDiskSpace = 0) override;
    // New empty record, then the file is deleted; false when a file stays.
    bool clear() override;
    // Why the last flush did not write ("Could not write the engine save
    // <file>: <reason>"); empty when it did.
    const std::string& unwritten() const { return unwritten_; }

    // Added to the name of a file that could not be read, for the copy of it
    // that the next write keeps beside it. The engine never reads or removes
    // such a copy.
    static constexpr const char* unreadableSuffix = ".unreadable";

    // The largest file read as a save. The engine writes three settings, far
    // under a hundred bytes; a megabyte leaves room for any record of small
    // values a later version might add, and keeps a start-up from reading
    // whatever huge file lies in the save's place.
    static constexpr std::size_t maxFileSize = std::size_t(1) << 20;

    // Used when the application has no company.
    static constexpr const char* defaultFolderName = "KiteEngine";

    // Tests stand for a crash at a step of the atomic write with it.
    static inline platform::FileSystem::FailurePoint writeFailureHook;

    // Forgets every registered object (tests start from scratch with it).
    static void resetRegistry();
    // The registry forgotten, the hooks above cleared and the lines said
    // about save files forgotten (part of kite::resetStatics).
    static void resetStatics();

private:
    static std::unique_ptr<std::map<std::string, std::shared_ptr<KtSharedObject>>>& all();
    // The failed write's line (the file and the reason), once while the
    // cause stays the same, and the player's notice.
    void reportUnwritten(const std::string& reason);
    // The line of the last failed write; empty once a write succeeds.
    std::string unwritten_;
    // Its cause in platform::StorageTrouble, with the file's path.
    static constexpr const char* kTroubleKey = "engine-save:";
    // Why the file gave no record when it was loaded; empty once it is kept.
    std::string unreadable_;
};

} // namespace kite
