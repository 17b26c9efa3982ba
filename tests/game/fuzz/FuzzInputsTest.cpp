// The fuzz targets' seeds and kept inputs, run through the same target code
// in the normal build: an input that once broke a reader stays a test.
#include "targets/FuzzTargets.h"

#include "game/GameTestSupport.h"
#include "game/cdb/Parser.h"
#include "game/save/FileSystemSave.h"
#include "game/save/SaveRecords.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "platform/app/AssetManifest.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/util/Json.h"
#include "platform/util/PngChunks.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Built on the source folder that the build passes in, so the tests read the checked-in inputs
// themselves and not a copy beside the binary.
const fs::path kFuzzDir = fs::path(QB_SOURCE_DIR) / "fuzz";

// Lists the plain files directly inside a folder, without entering subfolders and without dot
// files. A folder that does not exist gives an empty list, so a target with no kept inputs needs
// no empty folder.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    // The directory iterator throws on a missing path, so the check comes first.
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    // The iterator's order is unspecified; sorting makes runs and their failure output repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInputsTest : public ::testing::TestWithParam<fuzz::NamedTarget> {};

// Runs once for each entry of kTargets. The entry's name picks both folders, so it must match the
// folder names under corpus and regressions.
TEST_P(FuzzInputsTest, SeedsAndKeptInputsPass) {
    auto seeds = filesIn(kFuzzDir / "corpus" / GetParam().name);
    // A missing or misnamed corpus folder lists as 0 files and would otherwise pass with nothing
    // run. This is an EXPECT so that the kept inputs still run after a failure.
    EXPECT_GE(seeds.size(), 2u) << "every target starts from a few seeds";
    auto kept = filesIn(kFuzzDir / "regressions" / GetParam().name);
    for (const auto* list : {&seeds, &kept}) {
        for (const fs::path& file : *list) {
            SCOPED_TRACE(file.string());
            auto bytes = testing_support::fileBytes(file);
            // An exception that leaves the target fails the test just as a result other than 0
            // does. For an empty file the size is 0 and data() may be null.
            EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputsTest, ::testing::ValuesIn(fuzz::kTargets),
                         [](const ::testing::TestParamInfo<fuzz::NamedTarget>& info) {
                             // gtest takes only letters, digits and underscores here, and no
                             // duplicates, so target names must keep to that.
                             return std::string(info.param.name);
                         });

// Seeds are valid files, so the fuzzer starts from deep inside each reader.
TEST(FuzzSeedsTest, EverySeedIsAcceptedByItsReader) {
    // The picture decoder reports failure by its result and a reason, while the other readers
    // below throw. The limits are BitmapData's own, so an oversized seed fails too.
    for (const fs::path& file : filesIn(kFuzzDir / "corpus" / "png_decode")) {
        auto bytes = testing_support::fileBytes(file);
        std::string why;
        EXPECT_TRUE(platform::PngCodec::decode(bytes.data(), bytes.size(), platform::BitmapData::kMaxSide,
                                               platform::BitmapData::kMaxPixels, &why))
            << file << ": " << why;
    }
    for (const fs::path& file : filesIn(kFuzzDir / "corpus" / "png_chunks"))
        EXPECT_NO_THROW(platform::PngChunks::read(testing_support::fileBytes(file))) << file;
    for (const fs::path& file : filesIn(kFuzzDir / "corpus" / "sol"))
        EXPECT_NO_THROW(kite::KtSolFormat::read(testing_support::fileText(file))) << file;
    for (const fs::path& file : filesIn(kFuzzDir / "corpus" / "cdb"))
        EXPECT_NO_THROW(cdb::Parser::parse(testing_support::fileText(file))) << file;
    for (const fs::path& file : filesIn(kFuzzDir / "corpus" / "manifest"))
        EXPECT_NO_THROW(platform::AssetManifest::parse(testing_support::fileText(file), file.string())) << file;
    for (const fs::path& file : filesIn(kFuzzDir / "corpus" / "game_json")) {
        if (file.extension() == ".json") {
            EXPECT_TRUE(save::GameData::fromJson(platform::Json::parse(testing_support::fileText(file)))) << file;
        } else {
            auto chunks = platform::PngChunks::read(testing_support::fileBytes(file));
            // The file name carries the expectation: a name with "no-stats" must read as chunks
            // yet give no stats, and other names must give some.
            bool hasStats = file.filename().string().find("no-stats") == std::string::npos;
            EXPECT_EQ(save::ChunkRecord::statsIn(chunks).has_value(), hasStats) << file;
        }
    }
}

TEST(FuzzSeedsTest, QuorletSeedHoldsItsPoints) {
    auto chunks = platform::PngChunks::read(testing_support::fileBytes(kFuzzDir / "corpus" / "game_json" / "quorlet.png"));
    // Three different values, so swapped fields are noticed and not only missing ones.
    EXPECT_EQ(save::ChunkRecord::statsIn(chunks), (game::QuorletStats{1, 2, 3}));
}

struct QuorletSeed {
    const char* id;
    std::optional<game::QuorletStats> stats; // none where the rules for odd values decide
    // No two rows share a size, and 3 x 4 stands against 4 x 3, so a mixed-up picture or swapped
    // sides fail.
    int width, height;
};

class QuorletFileSeedsTest : public game_test::GameTest {};

// Each seed of the whole-file target is one quorlet to the game's own load.
TEST_F(QuorletFileSeedsTest, EachSeedLoadsAsOneQuorletWithItsPointsAndPictureSize) {
    const QuorletSeed seeds[] = {
        {"quorlet", game::QuorletStats{4, 5, 6}, 6, 6},
        {"quorlet-no-chunk", save::AbstractSave::kDefaultStats, 10, 9},
        {"quorlet-no-stats", save::AbstractSave::kDefaultStats, 5, 5},
        {"quorlet-odd-points", std::nullopt, 3, 4},
        {"quorlet-two-chunks", game::QuorletStats{9, 8, 7}, 4, 3},
        {"quorlet-broken-picture", game::QuorletStats{3, 0, 1}, 8, 5},
    };
    auto files = filesIn(kFuzzDir / "corpus" / "quorlet_file");
    // A seed added without a row in the table stops the test here.
    ASSERT_EQ(files.size(), std::size(seeds));
    for (const fs::path& file : files) writeFile("quorlets/" + file.filename().string(), platform::FileSystem::readBytes(file.string()));

    save::FileSystemSave save;
    game::SavedGame loaded = loadAll(save);
    // No file may be dropped and none may load as two, even where the chunk is absent or the
    // picture is broken.
    ASSERT_EQ(loaded.quorlets.size(), std::size(seeds));
    for (const QuorletSeed& seed : seeds) {
        SCOPED_TRACE(seed.id);
        // Found by id, which the load takes from the file name without its extension, so the order
        // of loading does not matter.
        auto found = std::find_if(loaded.quorlets.begin(), loaded.quorlets.end(),
                                  [&seed](const game::QuorletPtr& q) { return q->id == seed.id; });
        ASSERT_NE(found, loaded.quorlets.end());
        if (seed.stats) {
            EXPECT_EQ((*found)->stats, *seed.stats);
        }
        auto picture = bitmapOf(*found);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), seed.width);
        EXPECT_EQ(picture->height(), seed.height);
    }
}

} // namespace
