/*
 * Gives graphics tests a clean engine whose images come from PNG files written on the fly. SetUp()
 * resets the statics, selects blitting, redirects the log into a vector and registers an empty
 * library. Adding or removing images changes the entry list and then registers a new library built
 * from it, so the list is the source of truth for what can be loaded.
 */
#pragma once

#include "kite/KtG.h"
#include "kite/KtStatics.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/util/FileOutput.h"
#include "support/Statics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace graphics_test {

// Fresh engine statics, a recording log and an asset library in a temp
// folder that tests fill with PNGs.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the flags, the log and the cache used below belong to the statics being
        // reset.
        testing_support::resetStatics();
        kite::KtG::renderTile = false;
        kite::KtG::renderBlit = true;
        kite::KtGraphic::defaultPersist = false;
        // The sink captures this fixture, so TearDown() has to take it off before the fixture is
        // gone.
        kite::KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
        registerAssets();
    }
    void TearDown() override {
        // The cache is emptied while the platform statics still exist.
        kite::KtG::bitmap->reset();
        kite::KtG::log->setSink(nullptr);
        kite::KtG::renderTile = false;
        kite::KtG::renderBlit = true;
        platform::resetStatics();
    }

    // Writes a PNG of a w x h bitmap filled with argb and lists it under id.
    void addImage(const std::string& id, int w, int h, uint32_t argb) {
        auto bitmap = platform::BitmapData::create(w, h, true, argb);
        auto bytes = bitmap->encode(bitmap->rect());
        // Files are numbered by the current entry count, so after removeAllImages() numbering
        // restarts at img0.png and overwrites the old file.
        std::string file = "img" + std::to_string(entries_.size()) + ".png";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library is registered.
        std::ofstream(dir_ / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
        entries_.push_back({id, file, platform::AssetType::IMAGE});
        registerAssets();
    }
    void removeAllImages() {
        entries_.clear();
        registerAssets();
    }

    void registerAssets() {
        platform::AssetManifest manifest;
        manifest.name = "default";
        manifest.assets = entries_;
        platform::Assets::registerLibrary("default", std::make_shared<platform::AssetLibrary>(manifest, dir_.str()));
    }

    kite::BitmapFrontEnd& cache() { return *kite::KtG::bitmap; }

    std::vector<std::string> logged;

private:
    testing_support::TempDir dir_;
    std::vector<platform::AssetManifest::Entry> entries_;
};

} // namespace graphics_test
