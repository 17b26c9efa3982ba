#include "FuzzTargets.h"

#include "game/save/FileSystemSave.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/MainThread.h"
#include "platform/app/System.h"
#include "platform/display/BitmapData.h"
#include "platform/util/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using platform::FileSystem;

// Pictures up to this many pixels are saved again through the codec; larger
// ones only cost time there.
constexpr std::int64_t kReencodeLimit = 256 * 256;

// The storage folder of the whole run, emptied before each input. In memory
// where there is a memory folder: the save syncs each file it writes, which on
// a disk costs more than all the rest of a run.
class Storage {
public:
    Storage() {
        std::error_code ec;
        fs::path parent = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (parent / "qb-fuzz-quorlet-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fail("no temporary folder for the storage");
        path_ = pattern + "/";
    }
    ~Storage() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    void clear() const {
        for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
    }

private:
    std::string path_;
};

// The engine's statics, a kept log and the storage folder for one input; the
// engine's and platform's global state are left as a test expects them. The
// statics are made once: a run that allocates no more than it frees spares
// the fuzzer a leak check of the whole heap.
class Session {
public:
    explicit Session(const Storage& storage) {
        storage.clear();
        if (!kite::KtG::log) kite::initStatics();
        kite::KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
        platform::System::setStorageDirectoryOverride(storage.path());
    }
    ~Session() {
        platform::MainThread::runUntilIdle();
        // Their frames' points and rectangles go back to the pools.
        for (const auto& sprite : sprites)
            if (sprite) sprite->destroy();
        kite::KtG::bitmap->reset();
        kite::KtG::log->setSink(nullptr);
        platform::System::setStorageDirectoryOverride(std::nullopt);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::vector<std::string> logged;
    // Every sprite the run made, destroyed with it as the game destroys its own.
    std::vector<std::shared_ptr<kite::KtSprite>> sprites;
};

platform::BitmapDataPtr pictureOf(const game::QuorletRecord& quorlet) {
    if (!quorlet.sprite || !quorlet.sprite->get_graphic()) return nullptr;
    return quorlet.sprite->get_graphic()->get_bitmap();
}

void checkPicture(const platform::BitmapDataPtr& picture) {
    if (!picture) fail("a loaded quorlet has no picture");
    if (picture->width() < 1 || picture->height() < 1 || picture->width() > platform::BitmapData::kMaxSide ||
        picture->height() > platform::BitmapData::kMaxSide)
        fail("a loaded picture's size is out of range");
}

// A loaded quorlet is saved again as the game would save a new one: its
// points and picture size come back from the file written.
void checkSavedAgain(save::AbstractSave& codec, const game::QuorletRecord& quorlet, Session& session) {
    platform::BitmapDataPtr picture = pictureOf(quorlet);
    if (static_cast<std::int64_t>(picture->width()) * picture->height() > kReencodeLimit) return;
    std::vector<std::uint8_t> bytes;
    codec.writePngData(quorlet, bytes);
    save::PngData again = codec.readPngData(bytes, "saved again");
    platform::MainThread::runUntilIdle();
    if (again.stats != quorlet.stats) fail("points do not survive a save");
    if (!again.sprite.isComplete() || !again.sprite.value()) fail("a saved quorlet gives no sprite");
    session.sprites.push_back(again.sprite.value());
    platform::BitmapDataPtr back = again.sprite.value()->get_graphic()->get_bitmap();
    if (!back || back->width() != picture->width() || back->height() != picture->height())
        fail("a saved picture reads back at another size");
}

} // namespace

// The input as the one stored quorlet file, through the game's own load and
// save: a file that loads is one quorlet with a picture whose points survive a
// save; a file that does not is logged; either way the save never rewrites
// the file, and releasing a loaded one moves it whole.
int quorletFile(const std::uint8_t* data, std::size_t size) {
    static const Storage storage;
    Session session(storage);
    const std::vector<std::uint8_t> file(data, data + size);
    const std::string stored = storage.path() + "quorlets/{FUZZ}.png";
    const std::string released = storage.path() + "quorlets/released/{FUZZ}.png";
    FileSystem::createDirectory(storage.path() + "quorlets");
    FileSystem::writeBytes(stored, file);

    save::FileSystemSave save;
    platform::Future<game::SavedGame> load = save.loadGame();
    platform::MainThread::runUntilIdle();
    if (!load.isComplete()) fail("the load of a listed folder does not complete");
    const game::SavedGame loaded = load.value();
    if (loaded.quorlets.size() > 1) fail("one file gives more than one quorlet");
    if (loaded.quorlets.empty()) {
        if (session.logged.empty()) fail("a file that does not load is not logged");
    } else {
        const game::QuorletRecord& quorlet = *loaded.quorlets[0];
        session.sprites.push_back(quorlet.sprite);
        if (quorlet.id != "{FUZZ}" || quorlet.location != game::QuorletLocation::NONE)
            fail("a loaded quorlet lost the id or place its file gives");
        checkPicture(pictureOf(quorlet));
        checkSavedAgain(save, quorlet, session);
    }

    save.saveGame(loaded);
    if (!FileSystem::exists(stored) || FileSystem::readBytes(stored) != file) fail("a save changed a quorlet file");
    save.saveGame(game::SavedGame{loaded.maxStats, {}});
    if (loaded.quorlets.empty()) {
        if (!FileSystem::exists(stored) || FileSystem::exists(released))
            fail("a file that did not load was released");
    } else if (FileSystem::exists(stored) || !FileSystem::exists(released) ||
               FileSystem::readBytes(released) != file) {
        fail("a released quorlet file is not moved whole");
    }
    return 0;
}

} // namespace fuzz
