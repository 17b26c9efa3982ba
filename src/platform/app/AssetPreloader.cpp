/*
 * Loads one library per main-thread task: load() posts the first step, and each loadNext() posts
 * its successor until the count is full. Ready-made libraries come before those loaded by name,
 * and loaded_ indexes both lists as one.
 */
#include "platform/app/AssetPreloader.h"

#include "platform/app/Assets.h"
#include "platform/app/MainThread.h"

namespace platform {

AssetPreloader::AssetPreloader() : self_(std::make_shared<AssetPreloader*>(this)) {}

// Tasks still queued find the handle empty and do nothing.
AssetPreloader::~AssetPreloader() { *self_ = nullptr; }

void AssetPreloader::addLibrary(AssetLibraryPtr library) {
    // Nothing is added after the start, so the total sent with onProgress stays fixed.
    if (library && !started_) libraries_.push_back(std::move(library));
}

void AssetPreloader::addLibraryName(const std::string& name) {
    if (!started_) names_.push_back(name);
}

void AssetPreloader::load() {
    if (started_) return;
    started_ = true;
    std::weak_ptr<AssetPreloader*> handle = self_;
    MainThread::post([handle] {
        if (auto h = handle.lock(); h && *h) (*h)->loadNext();
    });
}

void AssetPreloader::loadNext() {
    // With nothing to load, this goes straight to onComplete without any onProgress.
    const int n = total();
    if (loaded_ < n) {
        const std::size_t i = static_cast<std::size_t>(loaded_);
        if (i < libraries_.size()) {
            const AssetLibraryPtr& lib = libraries_[i];
            if (!Assets::getLibrary(lib->name())) Assets::registerLibrary(lib->name(), lib);
        } else {
            // With 2 libraries and 3 names, step 3 takes names_[1].
            const std::string& name = names_[i - libraries_.size()];
            // A name already registered is not loaded again but still counts as progress.
            if (!Assets::getLibrary(name)) Assets::loadLibrary(name);
        }
        ++loaded_;
        onProgress.dispatch(loaded_, n);
    }
    if (loaded_ < n) {
        std::weak_ptr<AssetPreloader*> handle = self_;
        MainThread::post([handle] {
            if (auto h = handle.lock(); h && *h) (*h)->loadNext();
        });
        return;
    }
    complete_ = true;
    onComplete.dispatch();
}

} // namespace platform
