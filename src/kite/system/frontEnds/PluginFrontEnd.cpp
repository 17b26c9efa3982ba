/*
 * Registers the engine's long-lived managers and runs the update and draw passes over them.
 * Plug-ins are told apart by simple class name, so two classes of the same name in different
 * namespaces count as duplicates and the second is not listed.
 */
#include "kite/system/frontEnds/PluginFrontEnd.h"

#include "kite/KtMake.h"
#include "kite/input/mouse/KtMouseEventManager.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"

namespace kite {

PluginFrontEnd::PluginFrontEnd() {
    // The order matters: each manager clears at preStateSwitch in the order
    // it registered, timers first.
    KtTimer::globalManager = add(kite::make<KtTimerManager>());
    KtTween::globalManager = add(kite::make<KtTweenManager>());
    KtMouseEventManager::globalManager = add(kite::make<KtMouseEventManager>());
}

void PluginFrontEnd::addPlugin(const std::shared_ptr<KtBasic>& plugin) {
    if (!plugin) return;
    auto name = KtStringUtil::getClassName(plugin.get(), true);
    for (const auto& listed : list) {
        if (KtStringUtil::getClassName(listed.get(), true) == name) return;
    }
    list.push_back(plugin);
}

void PluginFrontEnd::update(double elapsed) {
    for (size_t i = 0; i < list.size(); ++i) {
        // The copied pointer keeps the plug-in alive through its own call, and the index stays
        // valid if that call appends to the list and moves its storage. No null test is needed, as
        // addPlugin() refuses null.
        std::shared_ptr<KtBasic> plugin = list[i];
        if (plugin->get_exists() && plugin->get_active()) plugin->update(elapsed);
    }
}

void PluginFrontEnd::draw() {
    for (size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<KtBasic> plugin = list[i];
        if (plugin->get_exists() && plugin->get_visible()) plugin->draw();
    }
}

} // namespace kite
