#pragma once

#include "kite/util/IKtDestroyable.h"

#include <cstdint>

namespace kite {

class KtObject;

// A placed object's record in the running quad-tree test, reached from the
// object (KtObject::_collisionNodes) while the test runs; the nodes' lists
// themselves are entry arrays of the test. Records come from a cache of
// their own (a stack linked through next) that holds every record ever
// released.
class KtLinkedList : public IKtDestroyable {
public:
    KtObject* object = nullptr;
    // The next record of the running test; also the link of the cache.
    KtLinkedList* next = nullptr;
    // False while the node lies in the cache.
    bool exists = true;
    // The object's number in the running test.
    int32_t objectIndex = 0;

    // A node from the cache (or a new one), empty and unlinked.
    static KtLinkedList* recycle();
    // Releases this node and every node behind it into the cache.
    void destroy() override;

    static int32_t cachedCount();
    // Nodes ever made; a warm program makes no more.
    static int32_t madeCount();
};

} // namespace kite
