// The engine's bunnymark: N sprites falling and bouncing in a 1280 x 720
// game on one camera, moved by the same world as the peer programs in
// bench/peers, so the three do the same work. One update per frame, no
// frame pacing, vsync off.
//
//   bunnymark [--count N] [--frames F] [--width W] [--height H]
//             [--click X,Y@FRAME]... [--key P@FRAME]... [--screenshot FILE]
//
// The assets come from manifest/default.json beside the program, loaded by
// the application's preloader before the game starts, as the game does it.
// --screenshot writes the last frame as a PNG.
//
// A left click adds 100 bunnies at the pointer; P pauses and resumes them.
// --click and --key push real SDL events before the given frame; with
// either, the exit line also tells how many bunnies there are and whether
// they are paused.

#include "../../bench/peers/bunnies.h"
#include "../support/Screenshot.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/KtStatics.h"
#include "kite/input/KtInputStatus.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "platform/app/Application.h"
#include "platform/app/Assets.h"
#include "platform/app/FatalError.h"
#include "platform/app/Lib.h"
#include "platform/app/System.h"
#include "platform/app/Window.h"
#include "platform/display/OpenGLRenderer.h"
#include "platform/display/Stage.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kClickBunnies = 100;
constexpr const char* kImage = "assets/examples/bunny.png";

struct Options {
    bunnies::Options run;
    int width = bunnies::kWidth;
    int height = bunnies::kHeight;
    // Frame -> events to push before it.
    std::multimap<int, SDL_Event> events;
    bool scripted = false;
    std::string screenshot;
};

bool parseAt(const char* text, std::string& what, int& frame) {
    const char* at = std::strrchr(text, '@');
    if (!at || at == text) return false;
    char* end = nullptr;
    const long f = std::strtol(at + 1, &end, 10);
    if (*end || f < 0 || f > 1000000000L) return false;
    what.assign(text, at);
    frame = static_cast<int>(f);
    return true;
}

// A press at one frame and the release at the next, so the step sees it
// just pressed.
bool addClick(Options& o, const char* text) {
    std::string where;
    int frame = 0, x = 0, y = 0;
    if (!parseAt(text, where, frame) || std::sscanf(where.c_str(), "%d,%d", &x, &y) != 2) return false;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.clicks = 1;
    down.button.x = x;
    down.button.y = y;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    o.events.emplace(frame, motion);
    o.events.emplace(frame, down);
    o.events.emplace(frame + 1, up);
    return true;
}

bool addKey(Options& o, const char* text) {
    std::string key;
    int frame = 0;
    if (!parseAt(text, key, frame) || (key != "P" && key != "p")) return false;
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = SDLK_p;
    down.key.keysym.scancode = SDL_SCANCODE_P;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    o.events.emplace(frame, down);
    o.events.emplace(frame + 1, up);
    return true;
}

bool positive(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end || v < 0 || v > 100000000L) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--count") ok = positive(v, o.run.count);
        else if (a == "--frames") ok = positive(v, o.run.frames) && o.run.frames > 0;
        else if (a == "--width") ok = positive(v, o.width) && o.width > 0;
        else if (a == "--height") ok = positive(v, o.height) && o.height > 0;
        else if (a == "--click") ok = o.scripted = addClick(o, v);
        else if (a == "--key") ok = o.scripted = addKey(o, v);
        else if (a == "--screenshot") o.screenshot = v;
        else ok = false;
        if (!ok) return false;
    }
    return true;
}

// The bunnies as engine sprites; the shared world moves them, so the
// sprites' own motion is off.
class BunnyState : public kite::KtState {
public:
    bunnies::World world;
    std::vector<std::shared_ptr<kite::KtSprite>> sprites;
    bool paused = false;
    double updateMs = 0;

    // Bunnies made by create.
    int initialCount = 0;

    void create() override {
        KtState::create();
        addBunnies(initialCount);
        syncSprites();
    }

    void update(double elapsed) override {
        const auto start = bunnies::Clock::now();
        KtState::update(elapsed);
        auto& mouse = kite::KtG::get_mouse();
        if (mouse && mouse->get_justPressed()) addBunniesAt(kClickBunnies, float(mouse->x), float(mouse->y));
        if (kite::KtG::keys && kite::KtG::keys->checkStatus(kite::KtKey::P, kite::KtInputStatus::JUST_PRESSED))
            paused = !paused;
        if (!paused) world.step();
        syncSprites();
        updateMs += bunnies::ms(bunnies::Clock::now() - start);
    }

private:
    void addBunnies(int n) {
        world.add(n);
        makeSprites();
    }

    void addBunniesAt(int n, float x, float y) {
        const size_t first = world.bunnies.size();
        world.add(n);
        for (size_t i = first; i < world.bunnies.size(); ++i) {
            world.bunnies[i].x = x;
            world.bunnies[i].y = y;
        }
        makeSprites();
    }

    void makeSprites() {
        while (sprites.size() < world.bunnies.size()) {
            auto s = kite::make<kite::KtSprite>(0.0, 0.0, kite::KtGraphicSource(std::string(kImage)));
            s->set_moves(false);
            sprites.push_back(s);
            add(s);
        }
    }

    void syncSprites() {
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->set_x(world.bunnies[i].x);
            sprites[i]->set_y(world.bunnies[i].y);
        }
    }
};

// The default library from the manifest beside the program, through the
// application's preloader; the loop turns until it is done. False when the
// loop ended first (a library that fails to load throws its error).
bool preloadAssets(platform::Application& app) {
    platform::Assets::libraryPaths()["default"] = platform::System::applicationDirectory() + "manifest/default.json";
    if (auto library = platform::Assets::getLibrary("default")) app.preloader().addLibrary(library);
    else app.preloader().addLibraryName("default");
    app.preloader().load();
    while (!app.preloader().complete())
        if (!app.step()) return false;
    return true;
}

int run(const Options& o) {
    platform::Application app;
    app.meta()["company"] = "Velmora";
    app.meta()["file"] = "Bunnymark";
    app.meta()["name"] = "Bunnymark";
    platform::WindowAttributes attrs;
    attrs.width = o.width;
    attrs.height = o.height;
    attrs.title = "Bunnymark";
    attrs.frameRate = 1000;
    attrs.context.vsync = false;
    // Nothing here tests depth or stencil: without the buffers software GL
    // has less to do per pixel, and the peer programs have none either.
    attrs.context.depth = false;
    attrs.context.stencil = false;
    platform::Window& window = app.createWindow(attrs);
    window.setKeepFrames(!o.screenshot.empty());
    if (!preloadAssets(app)) {
        std::fprintf(stderr, "bunnymark: the assets did not load\n");
        return 1;
    }

    kite::initStatics();
    std::shared_ptr<BunnyState> state;
    auto game = kite::KtGame::create(bunnies::kWidth, bunnies::kHeight, 1000, 1000, true, false,
                                     [&] {
                                         state = kite::make<BunnyState>();
                                         state->initialCount = o.run.count;
                                         return state;
                                     });
    platform::Lib::current()->addChild(game);
    // Reaching the stage resets both, so they are set after it: one
    // measured step per frame, and no pause when the window loses focus.
    kite::KtG::fixedTimestep = false;
    kite::KtG::autoPause = false;
    if (!state) {
        std::fprintf(stderr, "bunnymark: the game did not start\n");
        return 1;
    }

    // Events for frame f are pushed at the end of frame f - 1, so that
    // frame's poll picks them up.
    const Uint32 windowId = SDL_GetWindowID(window.sdlWindow());
    int frame = 0;
    auto push = [&](int f) {
        auto [from, to] = o.events.equal_range(f);
        for (auto it = from; it != to; ++it) {
            SDL_Event e = it->second;
            if (e.type == SDL_MOUSEMOTION) e.motion.windowID = windowId;
            else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = windowId;
            else e.key.windowID = windowId;
            SDL_PushEvent(&e);
        }
    };
    push(0);
    // Added after the game's own listener, so it runs after the frame's step.
    window.stage()->addEventListener(platform::Event::ENTER_FRAME, [&](platform::Event&) { push(++frame); });

    // The frame split: the window's times and vertex building of each step
    // (a step shows the frame of the step before); the engine's share is
    // what the rest leaves.
    auto* gl = dynamic_cast<platform::OpenGLRenderer*>(&window.renderer());
    double renderMs = 0, vertexMs = 0, presentMs = 0;
    window.presentFrame();
    const auto start = bunnies::Clock::now();
    int ran = 0;
    while (ran < o.run.frames && app.step()) {
        renderMs += window.lastRenderSeconds() * 1000;
        if (gl) vertexMs += gl->stats().vertexSeconds * 1000;
        if (ran > 0) presentMs += window.lastPresentSeconds() * 1000;
        ++ran;
    }
    if (window.framePending()) {
        window.presentFrame();
        presentMs += window.lastPresentSeconds() * 1000;
    }
    const double totalMs = bunnies::ms(bunnies::Clock::now() - start);
    bunnies::Options shown = o.run;
    shown.frames = ran > 0 ? ran : 1;
    // The frame split: the engine (events, update, its draw into the
    // display list), the renderer's vertex building, and the rest of
    // rendering and presenting (the GL driver's time that the engine's
    // work did not hide), per frame.
    char split[160];
    std::snprintf(split, sizeof split, " engine_ms=%.3f vertex_ms=%.3f gl_ms=%.3f",
                  (totalMs - renderMs - presentMs) / shown.frames, vertexMs / shown.frames,
                  (renderMs - vertexMs + presentMs) / shown.frames);
    bunnies::report("kite-bunnymark", shown, totalMs, state->updateMs, totalMs - state->updateMs, split);
    if (o.scripted) std::printf("bunnies=%zu paused=%d\n", state->world.bunnies.size(), state->paused ? 1 : 0);
    const int saved = o.screenshot.empty() ? 0 : examples::saveScreenshot(window, o.screenshot, "bunnymark");
    platform::Lib::current()->removeChild(game);
    kite::KtG::game = nullptr;
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: bunnymark [--count N] [--frames F] [--width W] [--height H]"
                             " [--click X,Y@FRAME] [--key P@FRAME] [--screenshot FILE]\n");
        return 64;
    }
    return platform::runGuarded([&] { return run(o); });
}
