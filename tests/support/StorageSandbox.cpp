/*
 * Overrides the storage folder while a temp directory lives, and lifts the override before dir_
 * goes.
 */
#include "support/StorageSandbox.h"

#include "platform/app/System.h"

namespace testing_support {

StorageSandbox::StorageSandbox() { platform::System::setStorageDirectoryOverride(path()); }

StorageSandbox::~StorageSandbox() { platform::System::setStorageDirectoryOverride(std::nullopt); }

} // namespace testing_support
