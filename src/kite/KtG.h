#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kite {

class KtBasic;
class KtCamera;
class KtObject;
class KtRandom;
class KtRect;
class LogFrontEnd;
class PluginFrontEnd;
class SignalFrontEnd;

// The engine's global facade. Only the members that exist so far; the rest of
// the facade joins as the engine grows. kite::initStatics() gives every member
// its default, in a fixed order.
class KtG {
public:
    KtG() = delete;

    static inline std::shared_ptr<KtRandom> random;
    static inline std::shared_ptr<LogFrontEnd> log;
    // The engine's global signals; made with the defaults, before any engine object.
    static inline std::shared_ptr<SignalFrontEnd> signals;
    // Plug-ins updated and drawn before the current state; made when the engine starts.
    static inline std::shared_ptr<PluginFrontEnd> plugins;
    // Subdivision depth of the collision quad tree; values <= 0 act as 1.
    static inline int32_t worldDivisions = 6;
    // The first (default) camera.
    static inline std::shared_ptr<KtCamera> camera;
    // The area that collision queries search; owned by the facade.
    static inline KtRect* worldBounds = nullptr;

    // Every pair of overlapping objects of one group (or object), or of two,
    // over worldBounds: processCallback decides whether a pair counts (all
    // do without one), notifyCallback hears of each pair that counts, once.
    // True when any pair counted. Objects are given as objects or groups;
    // the same argument twice tests one group against itself.
    static bool overlap(const std::shared_ptr<KtBasic>& objectOrGroup1 = nullptr,
                        const std::shared_ptr<KtBasic>& objectOrGroup2 = nullptr,
                        const std::function<void(KtObject&, KtObject&)>& notifyCallback = nullptr,
                        const std::function<bool(KtObject&, KtObject&)>& processCallback = nullptr);

    // The facade's static defaults; part of kite::initStatics().
    static void initStatics();
};

} // namespace kite
