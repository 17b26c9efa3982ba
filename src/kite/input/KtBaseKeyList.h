#pragma once

#include <memory>

namespace kite {

class KtKeyManager;

// One input state seen over every key of a manager: ANY / NONE walk the keys
// on each read, nothing is cached.
class KtBaseKeyList {
public:
    KtBaseKeyList(int status, KtKeyManager* keyManager) : status(status), keyManager(keyManager) {}
    virtual ~KtBaseKeyList() = default;

    const int status;
    // Not owned: the manager owns its lists.
    KtKeyManager* const keyManager;

    bool get_ANY() const;
    bool get_NONE() const { return !get_ANY(); }
};

using KtBaseKeyListPtr = std::shared_ptr<KtBaseKeyList>;

} // namespace kite
