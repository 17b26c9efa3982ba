#pragma once

#include "platform/display/SharedObject.h"
#include "support/TempDir.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// While it lives, the engine's save goes to a fresh temp folder laid out as
// on Linux (<temp>/Velmora/QuorletBrindory/), the save registry starts and
// ends empty, and the platform's save environment answers with the
// application metadata given here (none by default); the old environment
// comes back after. The public members may be changed while it lives.
class EngineSaveSandbox {
public:
    struct Options {
        std::optional<std::string> company;  // the metadata entry "company"
        std::optional<std::string> file;     // the metadata entry "file"
        // Keep the exit listeners the save registers (else none is added,
        // as without a running application).
        bool recordExitListeners = false;
    };

    EngineSaveSandbox();
    explicit EngineSaveSandbox(Options options);
    ~EngineSaveSandbox();
    EngineSaveSandbox(const EngineSaveSandbox&) = delete;
    EngineSaveSandbox& operator=(const EngineSaveSandbox&) = delete;

    const TempDir& dir() const { return dir_; }

    // The storage folder the platform reports, ending with a separator.
    std::string storage;
    std::optional<std::string> company;
    std::optional<std::string> file;
    std::vector<std::function<void(int)>> exitListeners;

private:
    TempDir dir_;
    platform::SharedObject::Environment old_;
};

} // namespace testing_support
