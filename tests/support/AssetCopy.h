#pragma once

#include "support/TempDir.h"

#include <string>

namespace testing_support {

// The program's manifest and assets in a folder of their own, each asset a
// link to the shipped file, so that a test can put something else in one
// file's place. The game reads it with the config's "rootPath" = root().
class AssetCopy {
public:
    AssetCopy();
    std::string root() const { return root_.str(); }
    // The file of an asset key ("assets/…"), as the game reads it.
    std::string path(const std::string& key) const;
    // The shipped bytes of the file.
    std::string bytes(const std::string& key) const;

private:
    TempDir root_;
};

} // namespace testing_support
