#pragma once

#include <memory>

namespace kite {

class KtRandom;
class LogFrontEnd;
class KtGamepadManager;

// The engine's global facade. Only the members that exist so far; the rest of
// the facade joins as the engine grows. kite::initStatics() gives every member
// its default, in a fixed order.
class KtG {
public:
    KtG() = delete;

    static inline std::shared_ptr<KtRandom> random;
    static inline std::shared_ptr<LogFrontEnd> log;

    // Input: gamepads. Set once by the engine's start-up.
    static inline std::shared_ptr<KtGamepadManager> gamepads;

    // The facade's static defaults; part of kite::initStatics().
    static void initStatics();
};

} // namespace kite
