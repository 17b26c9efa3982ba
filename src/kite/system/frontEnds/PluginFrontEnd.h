#pragma once

#include "kite/KtBasic.h"

#include <memory>
#include <string>
#include <vector>

namespace kite {

// KtG::plugins: engine objects that live for the whole run, outside any
// state, updated and drawn before the current state. Made with the engine;
// installs the timer, tween and mouse-event managers, in that order.
class PluginFrontEnd {
public:
    // In the order added; never shrinks, never holds null.
    std::vector<std::shared_ptr<KtBasic>> list;

    PluginFrontEnd();

    // Appends the plug-in unless one of the same simple class name is listed
    // already; returns the argument either way. Null is ignored.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& plugin) {
        addPlugin(plugin);
        return plugin;
    }

    // The frame loop's passes: update every plug-in that exists and is
    // active, draw every one that exists and is visible. Plug-ins added
    // during a pass are reached in the same pass.
    void update(double elapsed);
    void draw();

private:
    void addPlugin(const std::shared_ptr<KtBasic>& plugin);
};

} // namespace kite
