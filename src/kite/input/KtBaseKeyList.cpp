/*
 * Scans the manager's keys for one in the list's state, stopping at the first match; without a
 * manager, ANY is false and NONE true.
 */
#include "kite/input/KtBaseKeyList.h"

#include "kite/input/KtKeyManager.h"

namespace kite {

bool KtBaseKeyList::get_ANY() const {
    if (!keyManager) return false;
    for (const auto& input : keyManager->keyListArray())
        if (input && keyManager->checkStatusUnsafe(input->ID, status)) return true;
    return false;
}

} // namespace kite
