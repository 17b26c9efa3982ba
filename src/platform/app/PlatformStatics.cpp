/*
 * Calls each platform part's own reset in turn, giving tests and boots a common starting state.
 */
#include "platform/app/PlatformStatics.h"

#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/app/StorageTrouble.h"
#include "platform/text/Font.h"
#include "platform/ui/Mouse.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Log.h"
#include "platform/util/SaidOnce.h"

namespace platform {

void resetStatics() {
    Assets::reset();
    Font::clearRegistered();
    // Empty: the face beside the program, as at the start.
    Font::setDefaultFontPath("");
    setLogSink(nullptr);
    StorageTrouble::reset();
    FileSystem::forceLinkRename = false;
    FileSystem::linkRenameHook = nullptr;
    // Null installs a new steady clock and restarts the timer at zero.
    Lib::setClock(nullptr);
    Mouse::show();
    said_once::forgetAll();
}

} // namespace platform
