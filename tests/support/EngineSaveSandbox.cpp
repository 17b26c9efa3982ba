/*
 * Points the process-wide save environment at a temp folder for the object's lifetime and puts the
 * old one back afterwards. The installed callbacks capture this and read the public members at
 * each call, so a changed member takes effect at once.
 */
#include "support/EngineSaveSandbox.h"

#include "kite/util/_KtSave/KtSharedObject.h"

#include <optional>
#include <string>
#include <utility>

namespace testing_support {

EngineSaveSandbox::EngineSaveSandbox() : EngineSaveSandbox(Options{}) {}

EngineSaveSandbox::EngineSaveSandbox(Options options)
    : company(std::move(options.company)), file(std::move(options.file)), old_(platform::SharedObject::environment()) {
    storage = dir_.str() + "/Velmora/QuorletBrindory/";
    auto& env = platform::SharedObject::environment();
    env.storageDirectory = [this] { return storage; };
    env.meta = [this](const std::string& key) -> std::optional<std::string> {
        if (key == "company") return company;
        if (key == "file") return file;
        return std::nullopt;
    };
    if (options.recordExitListeners) {
        env.addExitListener = [this](std::function<void(int)> listener) {
            exitListeners.push_back(std::move(listener));
            return true;
        };
    } else {
        env.addExitListener = nullptr;
    }
    kite::KtSharedObject::resetRegistry();
}

EngineSaveSandbox::~EngineSaveSandbox() {
    // The registry is emptied while the sandbox's environment is still in place; the callbacks are
    // then replaced before the members they use are destroyed.
    kite::KtSharedObject::resetRegistry();
    platform::SharedObject::environment() = old_;
}

} // namespace testing_support
