// The worker of scripts/killtest: the real game, booted headless through the
// scripted-play harness, doing the stored-quorlet work of a play session
// until it is killed: quorlets created, moved and released in the game's
// model and saved through its save system, the volume changed with the
// volume keys (the sound tray saves it) and the music volume written to the
// engine save. On every start, before the work, the check that nothing
// stored before the kill was lost.
//
//   killtest-driver run JOURNAL SEED    check, then work until killed
//   killtest-driver check JOURNAL       check only
//
// The storage folder is $XDG_DATA_HOME/Velmora/QuorletBrindory/, which also
// holds the engine save (Velmora/QuorletBrindory.sol inside it). With
// QB_KILLTEST_LINK_RENAME=1 every rename takes the link-then-unlink way of
// file systems that refuse the no-replace rename.
//
// The journal says what was stored. Each step is one line "B <step>" written
// before the step and one line "D" written once its save returned; a kill
// between the two leaves the step in doubt, and either outcome is accepted.
// Each check writes the state it found as a fresh journal (renamed into
// place) before the work goes on.
#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/Screens.h"
#include "game/creator/QuorletCreatorState.h"
#include "game/save/FileSystemSave.h"
#include "game/ui/Button.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/ui/KtSoundTray.h"
#include "kite/util/KtSave.h"
#include "platform/app/MainThread.h"
#include "platform/display/BitmapData.h"
#include "platform/util/FileSystem.h"

#include <SDL_keycode.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using game::QuorletLocation;
using game::QuorletPtr;
using game::QuorletStats;

struct Stored {
    QuorletLocation location = QuorletLocation::NONE;
    QuorletStats stats;
    // A picture of the pattern of seed; one made in the creator (seed -1)
    // is known by the hash of its pixels as its file decodes.
    int seed = 0, width = 0, height = 0;
    std::uint64_t hash = 0;
};

struct Settings {
    double volume = 0.5;
    bool mute = false;
    double musicVolume = 0.5;
    bool set = false; // nothing written yet: nothing to check
};

// One step of the journal.
struct Step {
    // MAKE: a quorlet made in the creator; its id and the rest come with "D".
    enum Kind { CREATE, MOVE, RELEASE, SETTINGS, MAKE } kind = CREATE;
    std::string id;
    Stored quorlet;    // CREATE: all of it; MOVE: the location
    Settings settings; // SETTINGS
};

struct Journal {
    std::map<std::string, Stored> quorlets;
    Settings settings;
    std::optional<Step> inDoubt;
};

QuorletLocation locationOf(int n) { return static_cast<QuorletLocation>(n); }

std::string stepLine(const Step& s) {
    std::ostringstream out;
    switch (s.kind) {
    case Step::CREATE:
        out << "create " << s.id << ' ' << game::locationIndex(s.quorlet.location) << ' ' << s.quorlet.stats.working
            << ' ' << s.quorlet.stats.cooking << ' ' << s.quorlet.stats.mining << ' ' << s.quorlet.seed << ' '
            << s.quorlet.width << ' ' << s.quorlet.height << ' ' << s.quorlet.hash;
        break;
    case Step::MAKE: out << "make"; break;
    case Step::MOVE: out << "move " << s.id << ' ' << game::locationIndex(s.quorlet.location); break;
    case Step::RELEASE: out << "release " << s.id; break;
    case Step::SETTINGS:
        out << "settings " << s.settings.volume << ' ' << s.settings.mute << ' ' << s.settings.musicVolume;
        break;
    }
    return out.str();
}

std::optional<Step> parseStep(std::istringstream& in) {
    std::string kind;
    in >> kind;
    Step s;
    int location = 0;
    if (kind == "create") {
        s.kind = Step::CREATE;
        in >> s.id >> location >> s.quorlet.stats.working >> s.quorlet.stats.cooking >> s.quorlet.stats.mining >>
            s.quorlet.seed >> s.quorlet.width >> s.quorlet.height;
        if (!(in >> s.quorlet.hash)) {
            s.quorlet.hash = 0;
            in.clear();
        }
        s.quorlet.location = locationOf(location);
    } else if (kind == "make") {
        s.kind = Step::MAKE;
    } else if (kind == "move") {
        s.kind = Step::MOVE;
        in >> s.id >> location;
        s.quorlet.location = locationOf(location);
    } else if (kind == "release") {
        s.kind = Step::RELEASE;
        in >> s.id;
    } else if (kind == "settings") {
        s.kind = Step::SETTINGS;
        in >> s.settings.volume >> s.settings.mute >> s.settings.musicVolume;
        s.settings.set = true;
    } else {
        return std::nullopt;
    }
    if (!in) return std::nullopt;
    return s;
}

void apply(Journal& j, const Step& s) {
    switch (s.kind) {
    case Step::CREATE: j.quorlets[s.id] = s.quorlet; break;
    case Step::MOVE: j.quorlets[s.id].location = s.quorlet.location; break;
    case Step::RELEASE: j.quorlets.erase(s.id); break;
    case Step::SETTINGS: j.settings = s.settings; break;
    case Step::MAKE: break;
    }
}

// Lines that a kill cut short (no line end) are dropped.
Journal readJournal(const std::string& path) {
    Journal j;
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        std::istringstream line(all.substr(start, end - start));
        std::string tag;
        line >> tag;
        if (tag == "B") {
            j.inDoubt = parseStep(line);
        } else if (tag == "D" && j.inDoubt) {
            // "D create ..." completes a MAKE with what it made.
            std::optional<Step> made = j.inDoubt->kind == Step::MAKE ? parseStep(line) : std::nullopt;
            if (j.inDoubt->kind != Step::MAKE || made) apply(j, made ? *made : *j.inDoubt);
            j.inDoubt.reset();
        }
    }
    return j;
}

// Opaque pixels from the position and the seed: any wrong pixel shows.
std::uint32_t patternPixel(int x, int y, int seed) {
    return 0xFF000000u | (std::uint32_t((x * 7 + seed) & 0xFF) << 16) | (std::uint32_t((y * 5 + seed * 3) & 0xFF) << 8) |
           std::uint32_t((x ^ y ^ seed) & 0xFF);
}

platform::BitmapDataPtr patternBitmap(const Stored& q) {
    auto bitmap = platform::BitmapData::create(q.width, q.height, true, 0);
    for (int y = 0; y < q.height; ++y)
        for (int x = 0; x < q.width; ++x) bitmap->setPixel32(x, y, patternPixel(x, y, q.seed));
    return bitmap;
}

std::uint64_t pixelHash(const platform::BitmapData& bitmap) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) h = (h ^ bitmap.getPixel32(x, y)) * 1099511628211ull;
    return h;
}

platform::BitmapDataPtr bitmapOf(const QuorletPtr& q) {
    if (!q->sprite || !q->sprite->get_graphic()) return nullptr;
    return q->sprite->get_graphic()->get_bitmap();
}

bool hasPicture(const QuorletPtr& q, const Stored& s) {
    auto bitmap = bitmapOf(q);
    if (!bitmap || bitmap->width() != s.width || bitmap->height() != s.height) return false;
    if (s.seed < 0) return pixelHash(*bitmap) == s.hash;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (bitmap->getPixel32(x, y) != patternPixel(x, y, s.seed)) return false;
    return true;
}

std::unique_ptr<harness::GameHarness> harnessGame;

void boot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (!xdg || !*xdg) {
        std::fprintf(stderr, "killtest-driver: XDG_DATA_HOME must name the test's folder\n");
        std::exit(2);
    }
    // Every rename the way of file systems without the no-replace rename,
    // with a pause at each of its steps (the temporary name linked, the
    // target linked, the source unlinked), so that kills fall there.
    if (const char* link = std::getenv("QB_KILLTEST_LINK_RENAME"); link && std::string(link) == "1") {
        platform::FileSystem::forceLinkRename = true;
        platform::FileSystem::linkRenameHook = [](const std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
    }
    harness::GameHarness::Options options;
    options.storageDir = std::string(xdg) + "/Velmora/QuorletBrindory/";
    harnessGame = std::make_unique<harness::GameHarness>(options);
    if (!harnessGame->runUntilStarted()) {
        std::printf("check failed: the game did not start\n");
        std::fflush(stdout);
        std::exit(1);
    }
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Loads as the game does and compares with the journal; prints one line.
// Returns the state found, as a journal without doubt.
Journal check(const Journal& expected) {
    // From the boot on: the hub starts the load as soon as it shows.
    std::size_t logStart = 0;
    auto load = game::QuorletGame::load();
    harnessGame->runUntil([&load] { return load.isDone(); }, 6000);
    int lost = 0, corrupt = 0, unexpected = 0, settingsLost = 0;
    Journal found;
    if (!load.isComplete()) {
        std::printf("check failed: the load did not finish: %s\n", load.isError() ? load.error().c_str() : "");
        std::fflush(stdout);
        std::exit(1);
    }
    for (std::size_t i = logStart; i < harnessGame->logLines().size(); ++i)
        if (const std::string& line = harnessGame->logLines()[i]; contains(line, "Could not load the quorlet file") || contains(line, "could not be decoded") ||
            contains(line, "Could not read the game data") || contains(line, "is missing \"quOr\""))
            ++corrupt;
    // Once loaded, no quorlet file is left under two names (a rename cut
    // short), and no temporary name is left anywhere, "released" included.
    std::map<std::pair<dev_t, ino_t>, std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(save::FileSystemSave::quorletDirectory(), ec)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (platform::FileSystem::isTemporaryName(entry.path().filename().string())) {
            ++corrupt;
            std::printf("corrupt: a temporary name left behind: %s\n", entry.path().c_str());
            continue;
        }
        if (entry.path().extension() != ".png") continue;
        auto [at, isNew] = names.emplace(std::pair{st.st_dev, st.st_ino}, entry.path().string());
        if (isNew) continue;
        ++corrupt;
        std::printf("corrupt: one file under two names: %s and %s\n", at->second.c_str(), entry.path().c_str());
    }

    std::map<std::string, QuorletPtr> loaded;
    for (const QuorletPtr& q : game::QuorletGame::quorletList) loaded[q->id] = q;
    const std::optional<Step>& doubt = expected.inDoubt;
    auto expect = [&](const std::string& id, const Stored& s, bool mayBeMissing, std::optional<QuorletLocation> alt) {
        auto it = loaded.find(id);
        if (it == loaded.end()) {
            if (!mayBeMissing) {
                ++lost;
                std::printf("lost: %s\n", id.c_str());
            }
            return;
        }
        const QuorletPtr& q = it->second;
        bool whereOk = q->location == s.location || (alt && q->location == *alt);
        if (!whereOk || q->stats != s.stats || !hasPicture(q, s)) {
            ++corrupt;
            std::printf("corrupt: %s (location %s, stats %s, picture %s)\n", id.c_str(), whereOk ? "ok" : "wrong",
                        q->stats == s.stats ? "ok" : "wrong", hasPicture(q, s) ? "ok" : "wrong");
        }
        Stored now = s;
        now.location = q->location;
        found.quorlets[id] = now;
        loaded.erase(it);
    };
    for (const auto& [id, s] : expected.quorlets) {
        bool released = doubt && doubt->kind == Step::RELEASE && doubt->id == id;
        std::optional<QuorletLocation> moved;
        if (doubt && doubt->kind == Step::MOVE && doubt->id == id) moved = doubt->quorlet.location;
        expect(id, s, released, moved);
    }
    if (doubt && doubt->kind == Step::CREATE) expect(doubt->id, doubt->quorlet, true, std::nullopt);
    bool madeFound = false;
    for (const auto& [id, q] : loaded) {
        auto bitmap = bitmapOf(q);
        if (doubt && doubt->kind == Step::MAKE && bitmap && !madeFound) {
            madeFound = true;
            // What the creator made before the kill: it loads, so it counts now.
            found.quorlets[id] = Stored{q->location, q->stats, -1, bitmap->width(), bitmap->height(), pixelHash(*bitmap)};
            continue;
        }
        ++unexpected;
        std::printf("unexpected: %s\n", id.c_str());
    }

    // The settings as the next start reads them.
    found.settings = expected.settings;
    auto record = kite::KtG::save->record();
    auto settingsAre = [&record](const Settings& s) {
        if (!s.set) return true;
        if (!record || !record->has("volume") || !record->has("mute") || !record->has("musicVolume")) return false;
        auto v = record->get("volume"), m = record->get("mute"), mv = record->get("musicVolume");
        return v.isNumber() && std::abs(v.asNumber() - s.volume) < 1e-9 && m.kind() == kite::KtDynamic::Kind::Bool &&
               m.asBool() == s.mute && mv.isNumber() && std::abs(mv.asNumber() - s.musicVolume) < 1e-9;
    };
    if (doubt && doubt->kind == Step::SETTINGS && settingsAre(doubt->settings)) {
        found.settings = doubt->settings;
    } else if (!settingsAre(expected.settings)) {
        ++settingsLost;
        std::printf("settings lost\n");
    }
    static const char* kStepNames[] = {"create", "move", "release", "settings", "make"};
    std::printf("check quorlets=%zu lost=%d corrupt=%d unexpected=%d settings_lost=%d cut=%s\n",
                game::QuorletGame::quorletList.size(), lost, corrupt, unexpected, settingsLost,
                doubt ? kStepNames[doubt->kind] : "none");
    std::fflush(stdout);
    return found;
}

class JournalWriter {
public:
    explicit JournalWriter(const std::string& path, const Journal& state) {
        // The state found becomes the journal in one rename.
        std::string fresh = path + ".new";
        {
            std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
            for (const auto& [id, s] : state.quorlets) {
                Step step;
                step.kind = Step::CREATE;
                step.id = id;
                step.quorlet = s;
                out << "B " << stepLine(step) << "\nD\n";
            }
            if (state.settings.set) {
                Step step;
                step.kind = Step::SETTINGS;
                step.settings = state.settings;
                out << "B " << stepLine(step) << "\nD\n";
            }
        }
        if (std::rename(fresh.c_str(), path.c_str()) != 0) std::exit(1);
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND);
        if (fd_ < 0) std::exit(1);
    }
    void line(const std::string& text) {
        std::string l = text + "\n";
        // One write per line: a kill leaves a whole line or a cut one.
        if (::write(fd_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) std::exit(1);
    }

private:
    int fd_ = -1;
};

std::shared_ptr<game::MainState> hub() { return std::dynamic_pointer_cast<game::MainState>(harnessGame->state()); }

// A quorlet made as the player makes one: the hub's "Create Quorlet", the
// first gem dragged onto the body, "Finish", and the hub's save on its next
// visit. The step begins with the press on "Finish". False when the screens
// did not lead there; the game is then sent back to the hub.
bool makeInCreator(JournalWriter& journal, const std::function<int(int, int)>& pick) {
    auto& g = *harnessGame;
    auto& list = game::QuorletGame::quorletList;
    auto ready = [] {
        auto h = hub();
        return h && !h->leaving() && h->createButton && h->createButton->get_visible() &&
               h->createButton->get_exists();
    };
    auto backToHub = [&g] {
        kite::KtG::switchState(game::newMainState(true));
        g.runUntil([] { return hub() != nullptr; }, 300);
    };
    if (!g.runUntil(ready, 120)) return false;
    auto& button = *hub()->createButton;
    double x = button.get_x() + button.get_width() / 2, y = button.get_y() + button.get_height() / 2;
    g.mouseMove(x, y);
    g.click(x, y);
    if (!g.runUntil([] { return std::dynamic_pointer_cast<creator::QuorletCreatorState>(harnessGame->state()) != nullptr; },
                    300)) {
        backToHub();
        return false;
    }
    g.step(20);
    // The gem menu's first item onto the body.
    g.drag(1424 + 64, 150 + 64, pick(520, 600), pick(420, 480));
    auto finish = g.findText("Finish");
    if (!finish) {
        backToHub();
        return false;
    }
    std::size_t before = list.size();
    journal.line("B make");
    g.mouseMove(finish->centerX(), finish->centerY());
    g.click(finish->centerX(), finish->centerY());
    std::string path;
    bool saved = g.runUntil(
        [&] {
            if (list.size() <= before || !hub()) return false;
            path = save::FileSystemSave::storedPath(list.back()->location, list.back()->id + ".png");
            return platform::FileSystem::exists(path);
        },
        900);
    if (!saved) {
        std::printf("the creator's quorlet was not saved\n");
        std::fflush(stdout);
        return false;
    }
    const QuorletPtr& q = list.back();
    auto stored = platform::BitmapData::decodePng(platform::FileSystem::readBytes(path));
    if (!stored) {
        std::printf("the creator's quorlet file does not decode\n");
        std::fflush(stdout);
        return false;
    }
    Step made;
    made.kind = Step::CREATE;
    made.id = q->id;
    made.quorlet = Stored{q->location, q->stats, -1, stored->width(), stored->height(), pixelHash(*stored)};
    journal.line("D " + stepLine(made));
    return true;
}

[[noreturn]] void work(const std::string& journalPath, Journal state, unsigned seed) {
    JournalWriter journal(journalPath, state);
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::printf("working\n");
    std::fflush(stdout);
    auto& list = game::QuorletGame::quorletList;
    std::vector<SDL_Keycode> presses;
    for (;;) {
        int roll = pick(0, 99);
        Step step;
        const bool room = static_cast<int64_t>(list.size()) < game::QuorletGame::quorletSlots;
        if (room && roll < 12) {
            makeInCreator(journal, pick);
            continue;
        }
        if (list.empty() || (roll < 40 && room)) {
            step.kind = Step::CREATE;
            step.id = game::QuorletGame::newQuorletId();
            step.quorlet = Stored{locationOf(pick(0, 3)), QuorletStats{pick(0, 9), pick(0, 9), pick(0, 9)},
                                  pick(0, 255), pick(40, 400), pick(40, 400)};
        } else if (roll < 65) {
            step.kind = Step::MOVE;
            step.id = list[pick(0, static_cast<int>(list.size()) - 1)]->id;
            step.quorlet.location = locationOf(pick(0, 3));
        } else if (roll < 85) {
            step.kind = Step::RELEASE;
            step.id = list[pick(0, static_cast<int>(list.size()) - 1)]->id;
        } else {
            // The volume as one to three key presses leave it, the music
            // volume as written; the step begins before the presses.
            step.kind = Step::SETTINGS;
            presses.clear();
            double volume = kite::KtG::sound->get_volume();
            bool muted = kite::KtG::sound->muted;
            for (int n = pick(1, 3); n > 0; --n) {
                int k = pick(0, 2);
                presses.push_back(k == 0 ? SDLK_EQUALS : k == 1 ? SDLK_MINUS : SDLK_0);
                if (k == 2) {
                    muted = !muted;
                } else {
                    muted = false;
                    volume = std::clamp(volume + (k == 0 ? 0.1 : -0.1), 0.0, 1.0);
                }
            }
            step.settings = Settings{volume, muted, pick(0, 20) / 20.0, true};
        }
        journal.line("B " + stepLine(step));
        switch (step.kind) {
        case Step::CREATE: {
            auto q = std::make_shared<game::QuorletRecord>();
            q->id = step.id;
            q->location = step.quorlet.location;
            q->stats = step.quorlet.stats;
            q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, patternBitmap(step.quorlet));
            list.push_back(q);
            break;
        }
        case Step::MOVE:
            for (const QuorletPtr& q : list)
                if (q->id == step.id) q->location = step.quorlet.location;
            break;
        case Step::RELEASE:
            std::erase_if(list, [&step](const QuorletPtr& q) { return q->id == step.id; });
            break;
        case Step::MAKE: break;
        case Step::SETTINGS: {
            for (SDL_Keycode key : presses) harnessGame->key(key);
            if (std::abs(kite::KtG::sound->get_volume() - step.settings.volume) > 1e-9 ||
                kite::KtG::sound->muted != step.settings.mute)
                std::printf("the volume keys gave %g %d, not %g %d\n", kite::KtG::sound->get_volume(),
                            kite::KtG::sound->muted, step.settings.volume, step.settings.mute);
            // The tray saves the volume once it has slid away.
            const auto& tray = kite::KtG::game->soundTray;
            harnessGame->runUntil([&tray] { return !tray || !tray->active; }, 600);
            auto record = kite::KtG::save->record();
            record->set("musicVolume", step.settings.musicVolume);
            if (!kite::KtG::save->flush()) std::printf("settings flush failed\n");
            break;
        }
        }
        if (step.kind != Step::SETTINGS) {
            game::QuorletGame::calculateStats();
            game::QuorletGame::save();
        }
        journal.line("D");
        harnessGame->step(pick(0, 2));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if ((mode != "run" && mode != "check") || argc < 3 || (mode == "run" && argc < 4)) {
        std::fprintf(stderr, "usage: killtest-driver run JOURNAL SEED | check JOURNAL\n");
        return 2;
    }
    boot();
    Journal found = check(readJournal(argv[2]));
    if (mode == "check") {
        harnessGame.reset(); // the game goes down before the statics it uses
        return 0;
    }
    work(argv[2], std::move(found), static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
}
