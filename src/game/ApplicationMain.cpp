#include "game/ApplicationMain.h"

#include "game/DocumentClass.h"
#include "game/GameStatics.h"
#include "game/ManifestResources.h"
#include "game/Preloader.h"
#include "game/save/AbstractSave.h"
#include "game/save/FileSystemSave.h"
#include "game/save/FolderLock.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "platform/app/Application.h"
#include "platform/app/FatalError.h"
#include "platform/app/Lib.h"
#include "platform/app/Preloader.h"
#include "platform/app/StorageTrouble.h"
#include "platform/app/System.h"
#include "platform/app/Termination.h"
#include "platform/app/Window.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/util/Log.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace game {

namespace {

struct Running {
    std::unique_ptr<platform::Application> app;
    std::shared_ptr<Preloader> display;
    std::unique_ptr<platform::Preloader> preloader;
    std::shared_ptr<DocumentClass> document;
    // Kept across shutdown: a restart on the same folder keeps it.
    std::unique_ptr<save::FolderLock> saveLock;
};

Running& running() {
    static Running r;
    return r;
}

// Warnings and errors are the player's only clue when something is missing;
// the engine's log itself writes nowhere.
void logToStderr(const std::string& message, const kite::LogStyle& style) {
    if (&style != kite::LogStyle::WARNING.get() && &style != kite::LogStyle::ERROR.get()) return;
    platform::logToStderr(message);
}

bool overrideWindowField(platform::WindowAttributes& a, const std::string& name, const platform::Json::Value& v) {
    auto flag = [&](bool& field) {
        if (v.is_boolean()) field = v.get<bool>();
        else if (v.is_number()) field = v.get<double>() != 0;
        return true;
    };
    auto integer = [&](int& field) {
        if (v.is_number()) field = static_cast<int>(v.get<double>());
        return true;
    };
    if (name == "allowHighDPI") return flag(a.allowHighDPI);
    if (name == "alwaysOnTop") return flag(a.alwaysOnTop);
    if (name == "borderless") return flag(a.borderless);
    if (name == "frameRate") return integer(a.frameRate);
    if (name == "fullscreen") return flag(a.fullscreen);
    if (name == "height") return integer(a.height);
    if (name == "hidden") return flag(a.hidden);
    if (name == "maximized") return flag(a.maximized);
    if (name == "minimized") return flag(a.minimized);
    if (name == "resizable") return flag(a.resizable);
    if (name == "title") {
        if (v.is_string()) a.title = v.get<std::string>();
        return true;
    }
    if (name == "width") return integer(a.width);
    if (name == "x" || name == "y") {
        std::optional<int>& field = name == "x" ? a.x : a.y;
        if (v.is_null()) field.reset();
        else if (v.is_number()) field = static_cast<int>(v.get<double>());
        return true;
    }
    // Kept by the record, with nothing for the window to do with them here.
    return name == "element" || name == "parameters" || name == "context";
}

bool overrideContextField(platform::RenderContextAttributes& c, const std::string& name,
                          const platform::Json::Value& v) {
    auto flag = [&](bool& field) {
        if (v.is_boolean()) field = v.get<bool>();
        else if (v.is_number()) field = v.get<double>() != 0;
        return true;
    };
    if (name == "antialiasing") {
        if (v.is_number()) c.antialiasing = static_cast<int>(v.get<double>());
        return true;
    }
    if (name == "background") {
        if (v.is_number()) c.background = static_cast<std::uint32_t>(v.get<double>()) & 0xFFFFFF;
        return true;
    }
    if (name == "colorDepth") {
        if (v.is_number()) c.colorDepth = static_cast<int>(v.get<double>());
        return true;
    }
    if (name == "depth") return flag(c.depth);
    if (name == "hardware") return flag(c.hardware);
    if (name == "stencil") return flag(c.stencil);
    if (name == "vsync") return flag(c.vsync);
    if (name == "type") {
        if (v.is_null()) c.type.reset();
        else if (v.is_string()) c.type = v.get<std::string>();
        return true;
    }
    return false;
}

// Ends what is playing and showing, then puts the engine's globals back as a
// fresh process has them, so a later boot starts clean.
void releaseEngine() {
    if (kite::KtG::sound) kite::KtG::sound->destroy(true);
    if (kite::KtG::game && kite::KtG::game->_state) kite::KtG::game->_state->destroy();
    platform::setLogSink(nullptr);
    kite::resetStatics();
}

// The platform's lines join the engine's log as warnings, so whoever reads
// that log (the console here, the harness in tests) sees them too.
void logPlatformLine(const std::string& line) {
    if (kite::KtG::log) kite::KtG::log->warn(line);
    else platform::logToStderr(line);
}

void startDocument(platform::Stage& stage) {
    std::shared_ptr<platform::DisplayObjectContainer> current;
    if (stage.numChildren() > 0)
        current = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(stage.getChildAt(0));
    if (!current) {
        current = std::make_shared<platform::MovieClip>();
        stage.addChild(current);
    }
    running().document = kite::make<DocumentClass>(*current);

    platform::Event resize(platform::Event::RESIZE, false, false);
    stage.dispatchEvent(resize);
    platform::Application* app = ApplicationMain::application();
    if (app && app->window() && app->window()->isFullscreen()) {
        platform::FullScreenEvent fullScreen(platform::FullScreenEvent::FULL_SCREEN, false, false, true, true);
        stage.dispatchEvent(fullScreen);
    }
    // The loading screen has left in this frame, and the engine draws only
    // from its first "enterFrame", in the next one: drawn now, the window
    // shows the first state at once instead of a blank frame.
    if (const auto& document = running().document; document && document->game) document->game->draw();
}

// The game writes its saves by path: once the path names another folder
// (the locked one moved away, a copy put in its place) those writes would
// land in a folder that may be another copy's. Asked before every write.
std::optional<std::string> checkSaveFolder() {
    const std::unique_ptr<save::FolderLock>& lock = running().saveLock;
    if (!lock) return std::nullopt;
    const std::optional<std::string> how = lock->moved();
    if (!how) return std::nullopt;
    const std::string reason = "the save folder was moved or replaced while the game ran";
    save::AbstractSave::reportUnkept("The save folder " + lock->folder() + " was moved or replaced while the game ran (" +
                                         *how + "). Nothing more is written to the saves in this run, so nothing "
                                         "of the folder now there is written over; the game plays on.",
                                     reason, platform::StorageTrouble::Cost::RestOfRun);
    return reason + ", so nothing more is written to the saves in this run";
}

// Before anything reads or writes the save folder. Another copy there ends
// this start (FolderLock::InUse escapes). A folder whose lock can not be had
// may be another copy's all the same: this run then writes nothing to the
// saves, which is what the player is told.
void lockSaveFolder() {
    Running& r = running();
    try {
        const std::string folder = save::FileSystemSave::baseDirectory();
        if (!r.saveLock || r.saveLock->folder() != folder || r.saveLock->moved()) {
            r.saveLock.reset();
            r.saveLock = save::FolderLock::take(folder);
        }
        platform::StorageTrouble::guard(checkSaveFolder);
    } catch (const save::FolderLock::InUse&) {
        throw;
    } catch (const std::exception& e) {
        const std::string reason = std::string("the save folder could not be locked: ") + e.what();
        platform::StorageTrouble::keepNothing(reason + ", so nothing is written to the saves in this run");
        save::AbstractSave::reportUnkept(std::string("Could not lock the save folder: ") + e.what() +
                                             ". Nothing is written to the saves in this run, so that no other copy "
                                             "of the game can lose anything to it.",
                                         reason);
    }
}

} // namespace

void ApplicationMain::main() {
    platform::System::registerEntryPoint("QuorletBrindory", [](const Config& config) { create(config); });
    create(nullptr);
}

void ApplicationMain::create(const Config& config) {
    // The program's own run: SIGTERM and SIGINT end it as a close does, and
    // its end never waits without a bound.
    platform::Termination::install();
    int code = 0;
    try {
        code = boot(config).exec();
    } catch (...) {
        platform::Termination::shuttingDown(platform::kFatalExitCode);
        // The window and the engine go before the error is reported, not
        // during the process's exit.
        try {
            shutdown();
        } catch (...) {
        }
        platform::Termination::ended();
        throw;
    }
    platform::Termination::shuttingDown(code);
    shutdown();
    platform::Termination::ended();
    platform::System::exit(code);
    // Not reached: outside the loop System::exit ends the process.
    std::abort();
}

void ApplicationMain::writeMeta(platform::ApplicationMeta& meta) {
    meta["build"] = "35";
    meta["company"] = "Velmora";
    meta["file"] = "QuorletBrindory";
    meta["name"] = kAppName;
    meta["packageName"] = "com.velmora.quorletbrindory";
    meta["version"] = kAppVersion;
}

platform::WindowAttributes ApplicationMain::windowAttributes(const Config& config) {
    platform::WindowAttributes a;
    a.allowHighDPI = false;
    a.alwaysOnTop = false;
    a.borderless = false;
    a.frameRate = 60;
    a.fullscreen = false;
    a.height = 720;
    a.hidden = false;
    a.maximized = false;
    a.minimized = false;
    a.resizable = true;
    a.title = kAppName;
    a.width = 1280;
    a.x.reset();
    a.y.reset();
    a.context.antialiasing = 0;
    a.context.background = 0xFFFFFF;
    a.context.colorDepth = 32;
    a.context.depth = true;
    a.context.hardware = true;
    a.context.stencil = true;
    a.context.type.reset();
    a.context.vsync = true;
    if (config.is_object()) {
        for (auto it = config.begin(); it != config.end(); ++it) {
            if (!overrideWindowField(a, it.key(), it.value())) overrideContextField(a.context, it.key(), it.value());
        }
    }
    return a;
}

platform::Application& ApplicationMain::boot(const Config& config) {
    shutdown();
    Running& r = running();
    r.app = std::make_unique<platform::Application>();
    platform::Application& app = *r.app;
    writeMeta(app.meta());
    // Stays: a failure only the log hears of (a save that did not happen) would
    // otherwise reach nobody. A sink set before the boot (the harness's) hears
    // the boot's own lines, the lock's among them.
    if (kite::KtG::log && !kite::KtG::log->hasSink()) kite::KtG::log->setSink(logToStderr);
    platform::setLogSink(logPlatformLine);
    platform::StorageTrouble::reset();
    // After the sinks: a font that does not read is said in the game's log.
    ManifestResources::init(config);

    platform::WindowAttributes attributes = windowAttributes(config);
    if (!app.window()) platform::System::parseArguments(attributes);
    // After --help and --version, which touch no save, and before the window.
    lockSaveFolder();
    platform::Window& window = app.createWindow(attributes);

    r.display = kite::make<Preloader>();
    r.preloader = std::make_unique<platform::Preloader>(r.display);
    platform::Preloader* wrapper = r.preloader.get();
    app.preloader().onProgress.add([wrapper](int loaded, int total) { wrapper->update(loaded, total); });
    app.preloader().onComplete.add([wrapper] { wrapper->start(); });
    platform::StagePtr stage = window.stage();
    std::weak_ptr<platform::Stage> weakStage = stage;
    wrapper->onComplete.add([weakStage] {
        if (platform::StagePtr s = weakStage.lock()) start(*s);
    });

    for (const auto& library : ManifestResources::preloadLibraries) app.preloader().addLibrary(library);
    for (const auto& name : ManifestResources::preloadLibraryNames) app.preloader().addLibraryName(name);
    app.preloader().load();
    return app;
}

void ApplicationMain::start(platform::Stage& stage) {
    if (!stage.uncaughtErrorEventsEnabled()) return startDocument(stage);
    try {
        startDocument(stage);
    } catch (...) {
        stage.handleError(std::current_exception());
    }
}

void ApplicationMain::shutdown() {
    Running& r = running();
    if (!r.app) return;
    // The exit listeners write the engine save.
    if (!r.app->exited()) r.app->exit(0);
    releaseEngine();
    if (r.document && r.document->parent()) r.document->parent()->removeChild(r.document.get());
    r.document = nullptr;
    r.preloader = nullptr;
    r.display = nullptr;
    r.app = nullptr;
    platform::Lib::setCurrent(nullptr);
}

void ApplicationMain::releaseSaveFolder() {
    running().saveLock.reset();
    // Nothing of the run stays, its refusal to keep anything neither.
    platform::StorageTrouble::reset();
}

platform::Application* ApplicationMain::application() { return running().app.get(); }

std::shared_ptr<Preloader> ApplicationMain::preloaderDisplay() { return running().display; }

std::shared_ptr<DocumentClass> ApplicationMain::document() { return running().document; }

} // namespace game
