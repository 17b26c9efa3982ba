/*
 * Makes the save folder, then locks it, and turns a lock held elsewhere into an InUse error that
 * ends the program.
 */
#include "game/save/FolderLock.h"

#include "platform/util/FileSystem.h"
#include "platform/util/Log.h"

namespace save {

FolderLock::InUse::InUse(const std::string& folder)
    : platform::EndingError("Quorlet Brindory is already running with the save folder " + platform::printable(folder) +
                                ". Only one copy of the game can use a save folder at a time: close the other "
                                "copy, then start the game again.",
                            1) {}

std::unique_ptr<FolderLock> FolderLock::take(const std::string& folder) {
    platform::FileSystem::createDirectory(folder);
    // The folder itself is what gets locked, so it has to exist by now; an empty result means
    // another holder.
    auto lock = platform::FileLock::tryTakeFolder(folder);
    if (!lock) throw InUse(folder);
    return std::unique_ptr<FolderLock>(new FolderLock(folder, std::move(lock)));
}

} // namespace save
