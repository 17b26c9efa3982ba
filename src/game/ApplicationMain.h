#pragma once

#include "platform/app/ApplicationMeta.h"
#include "platform/app/WindowAttributes.h"
#include "platform/util/Json.h"

#include <memory>

namespace platform {
class Application;
class Preloader;
class Stage;
} // namespace platform

namespace game {

inline constexpr const char* kAppName = "Quorlet Brindory";
inline constexpr const char* kAppVersion = "1.1.0";

class DocumentClass;
class Preloader;

// The program's start: the application record, the window, the loading
// screen and the asset libraries it waits for, then the document (Main) on
// the stage once loading is done.
//
// main() runs it all and ends the process with the loop's exit code. Tests
// and benchmarks call boot() instead and turn the loop themselves
// (Application::step), then shutdown().
class ApplicationMain {
public:
    using Config = platform::Json::Value;

    // Registers create as the entry point "QuorletBrindory", then create(null).
    [[noreturn]] static void main();
    // boot, the event loop, shutdown, then the process ends with the loop's
    // exit code (System::exit). An error escapes after the game is taken down.
    [[noreturn]] static void create(const Config& config = nullptr);

    // Everything create does before the loop. config overrides window and
    // render-context attributes by name and may give "rootPath"; fields that
    // name neither are ignored. The process's command line (System) adjusts
    // the result, and may end the process there (--help, a bad option).
    // Throws when a window cannot be made. Before the window, the save
    // folder is locked for the rest of the process (save::FolderLock): when
    // another copy holds it, save::FolderLock::InUse escapes and no window
    // opens; a folder that can not be locked for another reason is said in
    // one line, and the game runs keeping nothing (StorageTrouble::keepNothing).
    static platform::Application& boot(const Config& config = nullptr);
    // Once the loading screen is done: the document on the stage. With the
    // stage's uncaught-error events on, an error on the way goes to the
    // stage's error handling.
    static void start(platform::Stage& stage);
    // Takes the game down and forgets the application, so another boot may
    // follow in the same process.
    static void shutdown();
    // Gives up the save folder's lock, which shutdown keeps, and forgets
    // what the run could not keep: for a process that goes on without the
    // game (tests, benchmarks).
    static void releaseSaveFolder();

    static void writeMeta(platform::ApplicationMeta& meta);
    // The window record with config's overrides applied.
    static platform::WindowAttributes windowAttributes(const Config& config = nullptr);

    // Null before boot and after shutdown.
    static platform::Application* application();
    // The loading screen; null once shutdown.
    static std::shared_ptr<Preloader> preloaderDisplay();
    // Null until start has run.
    static std::shared_ptr<DocumentClass> document();
};

} // namespace game
