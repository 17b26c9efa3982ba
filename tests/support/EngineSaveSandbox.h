#pragma once

#include "platform/display/SharedObject.h"
#include "support/TempDir.h"

namespace testing_support {

// While it lives, the engine's save goes to a fresh temp folder and the
// platform's save environment names no application; the old one comes back.
class EngineSaveSandbox {
public:
    EngineSaveSandbox();
    ~EngineSaveSandbox();
    EngineSaveSandbox(const EngineSaveSandbox&) = delete;
    EngineSaveSandbox& operator=(const EngineSaveSandbox&) = delete;

private:
    TempDir dir_;
    platform::SharedObject::Environment old_;
};

} // namespace testing_support
