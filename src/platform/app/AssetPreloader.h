#pragma once

#include "platform/app/AppEvent.h"
#include "platform/app/AssetLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Loads the asset libraries an application starts with, one per turn of the
// event loop, reporting onProgress(loaded, total) after each and onComplete
// once at the end. A library that fails to load throws its platform::Error
// out of the event loop.
class AssetPreloader {
public:
    AssetPreloader();
    ~AssetPreloader();
    AssetPreloader(const AssetPreloader&) = delete;
    AssetPreloader& operator=(const AssetPreloader&) = delete;

    AppEvent<int, int> onProgress;
    AppEvent<> onComplete;

    // A library already in memory: registered under its name at load().
    void addLibrary(AssetLibraryPtr library);
    // A library read from Assets::libraryPaths()[name] at load().
    void addLibraryName(const std::string& name);
    // Starts loading on the next turns of the main thread's queue; later
    // calls do nothing.
    void load();

    bool started() const { return started_; }
    bool complete() const { return complete_; }
    int loaded() const { return loaded_; }
    int total() const { return static_cast<int>(libraries_.size() + names_.size()); }

private:
    std::vector<AssetLibraryPtr> libraries_;
    std::vector<std::string> names_;
    bool started_ = false;
    bool complete_ = false;
    int loaded_ = 0;
    std::shared_ptr<AssetPreloader*> self_;
    void loadNext();
};

} // namespace platform
