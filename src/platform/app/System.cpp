#include "platform/app/System.h"

#include "platform/app/Application.h"
#include "platform/errors/Error.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>

#include <memory>
#include <mutex>
#include <optional>

namespace platform {

namespace {

std::string withSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::mutex overrideMutex;
std::optional<std::string> storageOverride;

std::string takeSdlString(char* s) {
    if (!s) return {};
    std::string out(s);
    SDL_free(s);
    return out;
}

} // namespace

std::string System::applicationDirectory() {
    static const std::string dir = [] {
        std::string base = takeSdlString(SDL_GetBasePath());
        return base.empty() ? std::string("./") : withSlash(base);
    }();
    return dir;
}

std::string System::storageDirectoryFor(const std::string& company, const std::string& file) {
    std::string path = takeSdlString(SDL_GetPrefPath(company.c_str(), file.c_str()));
    if (path.empty())
        throw Error("Could not create the storage directory for " + company + "/" + file + ": " + SDL_GetError());
    return withSlash(path);
}

void System::setStorageDirectoryOverride(std::optional<std::string> dir) {
    std::lock_guard<std::mutex> lock(overrideMutex);
    storageOverride = dir ? std::optional<std::string>(withSlash(*dir)) : std::nullopt;
}

std::optional<std::string> System::storageDirectoryOverride() {
    std::lock_guard<std::mutex> lock(overrideMutex);
    return storageOverride;
}

std::string System::applicationStorageDirectory() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        if (storageOverride) return *storageOverride;
    }
    static std::once_flag once;
    static std::string dir;
    std::call_once(once, [] {
        std::string company = "MyCompany";
        std::string file = "MyApplication";
        if (Application* app = Application::current()) {
            if (auto c = app->meta().get("company"); c && !c->empty()) company = *c;
            if (auto f = app->meta().get("file"); f && !f->empty()) file = *f;
        }
        dir = storageDirectoryFor(company, file);
    });
    return dir;
}

void System::exit(int code) {
    if (Application* app = Application::current()) app->exit(code);
}

} // namespace platform
