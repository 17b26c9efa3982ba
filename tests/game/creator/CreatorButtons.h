#pragma once

#include "kite/group/KtGroupBase.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtButton.h"

#include <string>

namespace creator_test {

// A button of a state (in any of its groups) by its caption; null when none
// exists.
inline kite::KtButton* findButton(kite::KtBasic* object, const std::string& caption) {
    if (!object || !object->get_exists()) return nullptr;
    if (auto* button = dynamic_cast<kite::KtButton*>(object))
        return button->get_label() && button->get_label()->get_text() == caption ? button : nullptr;
    if (kite::KtGroupBase* group = kite::KtGroupBase::resolveGroup(object)) {
        for (std::size_t i = 0; i < group->slotCount(); ++i)
            if (auto* found = findButton(group->basicAt(i), caption)) return found;
    }
    return nullptr;
}

} // namespace creator_test
