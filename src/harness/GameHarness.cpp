/*
 * Runs the whole game inside a calling program, one frame at a time, and plays it from outside.
 * The constructor picks a save folder and boots the game; after that time passes for it only
 * through step, on a clock moved by hand or, with realTime, at about 60 frames a second. Input
 * takes game coordinates, goes into SDL's event queue as window events, and is followed by a step
 * that lets the game handle it. The texts on show are read back from the engine's states and the
 * platform's text fields, in game coordinates again, which is how clickText finds its target.
 */
#include "harness/GameHarness.h"

#include "game/ApplicationMain.h"
#include "game/DocumentClass.h"
#include "game/GameStatics.h"
#include "game/Preloader.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/group/KtGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtButton.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/Application.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/app/PlatformStatics.h"
#include "platform/app/System.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/errors/Error.h"
#include "platform/text/TextField.h"
#include "platform/util/Path.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace harness {

namespace {

// The game's own coordinate space, whatever the window measures; toWindow and toGame convert
// between the two.
constexpr double kGameWidth = 1920;
constexpr double kGameHeight = 1080;

std::string makeTempRoot() {
    // mkdtemp writes the folder's real name over the six X in place, so the string must be
    // writable and is itself the result.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorlet-harness-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw platform::Error("Could not make a temporary folder for the game's saves");
    return pattern;
}

// Declared ahead because the two functions call each other: a group collects its members, and a
// member may be a group.
void collectTexts(kite::KtBasic* object, std::vector<TextHit>& out);

void collectGroup(kite::KtGroupBase& group, std::vector<TextHit>& out) {
    for (std::size_t i = 0; i < group.slotCount(); ++i)
        if (kite::KtBasic* member = group.basicAt(i)) collectTexts(member, out);
}

void collectTexts(kite::KtBasic* object, std::vector<TextHit>& out) {
    // Null is accepted because a button may have no label. A hidden object ends the walk here, so
    // the members of a hidden group are left out even if they are visible themselves.
    if (!object || !object->get_exists() || !object->get_visible()) return;
    if (auto* text = dynamic_cast<kite::KtText*>(object)) {
        if (text->get_alpha() <= 0) return;
        TextHit hit;
        hit.text = text->get_text();
        hit.x = text->get_x();
        hit.y = text->get_y();
        hit.width = text->get_width();
        hit.height = text->get_height();
        out.push_back(hit);
        return;
    }
    // A button's caption is its label, a text of its own outside any group.
    if (auto* button = dynamic_cast<kite::KtButton*>(object)) {
        collectTexts(button->get_label().get(), out);
        return;
    }
    if (kite::KtGroupBase* group = kite::KtGroupBase::resolveGroup(object)) collectGroup(*group, out);
}

void collectFields(platform::DisplayObject& object, const GameHarness& harness, std::vector<TextHit>& out) {
    if (!object.visible()) return;
    if (dynamic_cast<kite::KtGame*>(&object)) return;  // its texts are the engine's
    if (auto* field = dynamic_cast<platform::TextField*>(&object)) {
        if (field->text().empty()) return;
        // Bounds are taken in the stage's space, which toGame reads as window coordinates. Both
        // corners are converted and then subtracted, since toGame maps points, offset included,
        // and not sizes.
        platform::Rectangle r = field->getBounds(object.stage());
        TextHit hit;
        hit.text = field->text();
        double x2 = 0, y2 = 0;
        harness.toGame(r.x, r.y, hit.x, hit.y);
        harness.toGame(r.x + r.width, r.y + r.height, x2, y2);
        hit.width = x2 - hit.x;
        hit.height = y2 - hit.y;
        out.push_back(hit);
        return;
    }
    if (object.isContainer()) {
        for (const auto& child : static_cast<platform::DisplayObjectContainer&>(object).children())
            collectFields(*child, harness, out);
    }
}

} // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
    // Without a given folder the run gets a temporary one of its own, and tempRoot_ being set is
    // what later tells cleanUp to delete it. A folder named by the caller is left in place with
    // its saves.
    if (options_.storageDir.empty()) {
        tempRoot_ = makeTempRoot();
        storage_ = tempRoot_ + "/";
    } else {
        storage_ = platform::Path::withTrailingSlash(options_.storageDir);
    }
    // A folder that can not be made is the game's to report, as in play.
    std::error_code unusable;
    std::filesystem::create_directories(storage_, unusable);
    try {
        // The destructor does not run for an object whose constructor throws, so what boot had
        // already set up must be undone here.
        boot();
    } catch (...) {
        // Another copy holds the folder, say: nothing of this one stays.
        cleanUp();
        throw;
    }
}

GameHarness::~GameHarness() { cleanUp(); }

// Also called from the destructor, so an error from shutdown is printed and not passed on, and the
// steps after it still run. The temporary folder goes last, once the game is down and its hold on
// the save folder is released.
void GameHarness::cleanUp() {
    try {
        shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "GameHarness: %s\n", e.what());
    }
    game::ApplicationMain::releaseSaveFolder();
    platform::Lib::setClock(nullptr);
    platform::System::setStorageDirectoryOverride(std::nullopt);
    platform::Assets::reset();
    if (!tempRoot_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempRoot_, ignored);
    }
}

void GameHarness::boot() {
    // The platform as a fresh process has it; the game's statics follow below.
    platform::resetStatics();
    platform::System::setStorageDirectoryOverride(storage_);
    // clock_ doubles as the mark of the mode: null means real time, and step and elapsedMs choose
    // by it. bootNanos_ is read from the clock just chosen, so elapsed time starts at 0 with each
    // boot.
    if (options_.realTime) {
        clock_ = nullptr;
        platform::Lib::setClock(nullptr);
        realClock_ = platform::Lib::clock();
        bootNanos_ = realClock_->nowNanos();
    } else {
        clock_ = std::make_shared<platform::SteppedClock>();
        platform::Lib::setClock(clock_);
        bootNanos_ = clock_->nowNanos();
    }
    frames_ = 0;
    log_.clear();

    game::initStatics();
    // Before the boot, which keeps it: the boot's own lines (the save
    // folder's lock) are the run's too.
    if (kite::KtG::log) {
        const bool echo = options_.echoLog;
        // Keeps warnings and errors only, told apart by the address of their style object. The
        // sink holds a pointer to this harness, so it must not outlive it; shutdown takes it off.
        kite::KtG::log->setSink([this, echo](const std::string& message, const kite::LogStyle& style) {
            if (&style != kite::LogStyle::WARNING.get() && &style != kite::LogStyle::ERROR.get()) return;
            log_.push_back(message);
            if (echo) std::fprintf(stderr, "%s\n", message.c_str());
        });
    }
    // A config that is not an object counts as an empty one, and a renderer named in the options
    // overrides the config's own "type".
    platform::Json::Value config = options_.config.is_object() ? options_.config : platform::Json::Value::object();
    if (!options_.renderer.empty()) config["type"] = options_.renderer;
    game::ApplicationMain::boot(config);
    // Held buttons would otherwise grab the (offscreen) pointer.
    window().translator().setMouseCapture([](bool) {});
}

void GameHarness::shutdown() {
    // Taken off before the game shuts down, so what it logs while closing is not recorded.
    if (kite::KtG::log) kite::KtG::log->setSink(nullptr);
    game::ApplicationMain::shutdown();
}

// The storage folder is kept, so the second boot finds the saves of the first. The frame count,
// the elapsed time and the recorded log start afresh.
void GameHarness::restart() {
    shutdown();
    boot();
}

platform::Application& GameHarness::app() {
    platform::Application* a = game::ApplicationMain::application();
    if (!a) throw platform::Error("The game is not running");
    return *a;
}

platform::Window& GameHarness::window() {
    platform::Window* w = app().window();
    if (!w) throw platform::Error("The game has no window");
    return *w;
}

double GameHarness::elapsedMs() const {
    // Nanoseconds to milliseconds as a fraction: 16,500,000 gives 16.5.
    const std::int64_t now = clock_ ? clock_->nowNanos() : realClock_->nowNanos();
    return static_cast<double>(now - bootNanos_) / 1e6;
}

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!clock_) {
            const std::int64_t start = realClock_->nowNanos();
            ++frames_;
            if (!app().step()) throw platform::Error("The game has exited");
            // Sleeps for what is left of a sixtieth of a second, 16,666,666 ns: after a step of 10
            // ms that is about 6.7 ms. A slower step is followed by no sleep, and the lost time is
            // not made up.
            const std::int64_t wait = start + static_cast<std::int64_t>(1e9 / 60) - realClock_->nowNanos();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            continue;
        }
        // Exactly one engine step per frame once the engine runs: just past
        // what the loop's accumulator still needs.
        int ms = 17;
        // Takes the whole milliseconds still missing and adds one, so the accumulator passes
        // _stepMS by at most 1 ms. With a _stepMS of 16.67 and 0.4 left over, 16.27 are missing
        // and the clock moves by 17. Before the engine runs, frames of 17, 17 and 16 ms make 50 ms
        // for three, which is 60 a second.
        if (kite::KtG::game && kite::KtG::game->_stepMS > 0)
            ms = static_cast<int>(std::floor(kite::KtG::game->_stepMS - kite::KtG::game->_accumulator)) + 1;
        else if (frames_ % 3 == 2)
            ms = 16;
        // The clock must move before the step, or the game would see no time pass in this frame.
        clock_->advanceMillis(ms);
        ++frames_;
        if (!app().step()) throw platform::Error("The game has exited");
    }
}

// Whole frames only, so it may end a little past the time asked for; zero or less runs none.
void GameHarness::advance(double ms) {
    const double until = elapsedMs() + ms;
    while (elapsedMs() < until) step();
}

// The condition is tested before each step and once more after the last: with maxFrames 3 that is
// up to four tests and three steps, and with 0 a single test of the present state.
bool GameHarness::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

bool GameHarness::runUntilStarted(int maxFrames) {
    return runUntil([this] { return started(); }, maxFrames);
}

bool GameHarness::preloaderShowing() const {
    auto display = game::ApplicationMain::preloaderDisplay();
    return display && display->parent() != nullptr;
}

// Needs a current state as well as the document, so state() can be used without a null check once
// this holds.
bool GameHarness::started() const { return game::ApplicationMain::document() && state() != nullptr; }

std::shared_ptr<kite::KtState> GameHarness::state() const {
    return kite::KtG::game ? kite::KtG::game->_state : nullptr;
}

std::string GameHarness::engineSavePath() const {
    return kite::KtSharedObject::getPath("", "QuorletBrindory");
}

void GameHarness::toWindow(double x, double y, int& wx, int& wy) const {
    double sx = 0, sy = 0, ox = 0, oy = 0;
    if (kite::KtG::game && kite::KtG::scaleMode) {
        // With the engine up, its scale and the game's offset on the stage are used, so points
        // stay right when the picture does not fill the window.
        sx = kite::KtG::scaleMode->scale->get_x();
        sy = kite::KtG::scaleMode->scale->get_y();
        ox = kite::KtG::game->x();
        oy = kite::KtG::game->y();
    } else {
        // Before that, the scale is the one that fits the whole game into the stage: at 1280 by
        // 720 both ratios are 2/3, and the point 960, 540 lands on 640, 360.
        platform::Application* a = game::ApplicationMain::application();
        const double w = a && a->window() ? a->window()->stage()->stageWidth() : 1280;
        const double h = a && a->window() ? a->window()->stage()->stageHeight() : 720;
        sx = sy = std::min(w / kGameWidth, h / kGameHeight);
    }
    wx = static_cast<int>(std::lround(ox + x * sx));
    wy = static_cast<int>(std::lround(oy + y * sy));
}

// Inverts toWindow by mapping the game's two opposite corners and interpolating between them, so
// both follow the same scale and offset. In a 1280 by 720 window, x 640 gives 640 * 1920 / 1280 =
// 960. The lower bound of 1 avoids a division by zero when the picture has no size.
void GameHarness::toGame(double wx, double wy, double& x, double& y) const {
    int ox = 0, oy = 0, px = 0, py = 0;
    toWindow(0, 0, ox, oy);
    toWindow(kGameWidth, kGameHeight, px, py);
    x = (wx - ox) * kGameWidth / std::max(1, px - ox);
    y = (wy - oy) * kGameHeight / std::max(1, py - oy);
}

// Only queues the events; the caller has to step for the game to see them. A motion to the same
// point goes ahead of a button event, so the pointer is there before the button changes.
void GameHarness::pushMouse(int type, double x, double y) {
    int wx = 0, wy = 0;
    toWindow(x, y, wx, wy);
    const Uint32 id = SDL_GetWindowID(window().sdlWindow());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = wx;
    motion.motion.y = wy;
    SDL_PushEvent(&motion);
    if (type == SDL_MOUSEMOTION) return;
    SDL_Event e{};
    e.type = static_cast<Uint32>(type);
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
    SDL_PushEvent(&e);
}

void GameHarness::mouseMove(double x, double y) {
    pushMouse(SDL_MOUSEMOTION, x, y);
    step();
}

void GameHarness::mouseDown(double x, double y) {
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    step();
}

void GameHarness::mouseUp(double x, double y) {
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    step();
}

// Press and release fall in separate frames, so the game gets a step with the button held.
void GameHarness::click(double x, double y) {
    mouseDown(x, y);
    mouseUp(x, y);
}

// Takes moves + 2 frames: the press, the moves in equal parts, and the release. From x 0 to 100
// with 4 moves, the pointer passes 25, 50, 75 and 100. With moves at 0 it jumps to the end, by the
// motion that goes ahead of the release.
void GameHarness::drag(double fromX, double fromY, double toX, double toY, int moves) {
    mouseDown(fromX, fromY);
    for (int i = 1; i <= moves; ++i) {
        const double t = static_cast<double>(i) / moves;
        mouseMove(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
    }
    mouseUp(toX, toY);
}

// The scancode is looked up from the key code, so code that reads either of them sees the same
// key. Steps once, so keyDown and keyUp take a frame each.
void GameHarness::pushKey(bool down, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window().sdlWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
    step();
}

void GameHarness::keyDown(SDL_Keycode sym) { pushKey(true, sym); }

void GameHarness::keyUp(SDL_Keycode sym) { pushKey(false, sym); }

void GameHarness::key(SDL_Keycode sym) {
    keyDown(sym);
    keyUp(sym);
}

std::vector<TextHit> GameHarness::texts() const {
    std::vector<TextHit> out;
    // Goes from the state through its chain of open substates, so the texts of an outer state come
    // before those of a substate opened over it, and platform fields come last.
    for (std::shared_ptr<kite::KtState> s = state(); s; s = s->subState) collectTexts(s.get(), out);
    if (platform::Application* a = game::ApplicationMain::application(); a && a->window())
        collectFields(*a->window()->stage(), *this, out);
    return out;
}

// The first match in the order of texts() wins: when a state and its substate show the same words,
// the state's text is found.
std::optional<TextHit> GameHarness::findText(const std::string& text, bool partial) const {
    for (const TextHit& hit : texts()) {
        if (partial ? hit.text.find(text) != std::string::npos : hit.text == text) return hit;
    }
    return std::nullopt;
}

bool GameHarness::runUntilText(const std::string& text, int maxFrames, bool partial) {
    return runUntil([&] { return findText(text, partial).has_value(); }, maxFrames);
}

// True means that the text was found and clicked at its centre, not that anything reacted. The
// position is the one found at the start: a text that moves during the steps taken here is not
// followed.
bool GameHarness::clickText(const std::string& text, bool partial) {
    const std::optional<TextHit> hit = findText(text, partial);
    if (!hit) return false;
    // Over it for a step first, as a player's pointer would be.
    mouseMove(hit->centerX(), hit->centerY());
    click(hit->centerX(), hit->centerY());
    return true;
}

// Draws the stage as it stands, without a step or a move of the clock, so taking a picture does
// not change the run.
platform::BitmapDataPtr GameHarness::frame() {
    platform::Window& w = window();
    w.renderer().render(*w.stage());
    return w.renderer().readPixels();
}

bool GameHarness::saveFrame(const std::string& path) {
    platform::BitmapDataPtr f = frame();
    if (!f) return false;
    const std::vector<std::uint8_t> bytes = f->encode(f->rect());
    // If the file can not be opened, the stream is left in a failed state, the write does nothing
    // and the result is false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace harness
