#pragma once

#include "support/TempDir.h"

#include <string>

namespace testing_support {

// While it lives, System::applicationStorageDirectory is a fresh temp folder
// (ending with "/"), so no two tests share saves.
class StorageSandbox {
public:
    StorageSandbox();
    ~StorageSandbox();
    StorageSandbox(const StorageSandbox&) = delete;
    StorageSandbox& operator=(const StorageSandbox&) = delete;

    // The storage folder, ending with "/".
    std::string path() const { return dir_.str() + "/"; }
    std::string operator/(const std::string& name) const { return path() + name; }

private:
    TempDir dir_;
};

} // namespace testing_support
