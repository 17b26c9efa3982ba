#include "support/EngineSaveSandbox.h"

#include "kite/util/_KtSave/KtSharedObject.h"

#include <optional>
#include <string>

namespace testing_support {

EngineSaveSandbox::EngineSaveSandbox() : old_(platform::SharedObject::environment()) {
    auto& env = platform::SharedObject::environment();
    env.storageDirectory = [this] { return dir_.str() + "/Velmora/QuorletBrindory/"; };
    env.meta = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    env.addExitListener = nullptr;
    kite::KtSharedObject::resetRegistry();
}

EngineSaveSandbox::~EngineSaveSandbox() {
    kite::KtSharedObject::resetRegistry();
    platform::SharedObject::environment() = old_;
}

} // namespace testing_support
