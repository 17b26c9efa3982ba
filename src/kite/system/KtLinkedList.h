#pragma once

#include "kite/util/IKtDestroyable.h"

#include <cstdint>

namespace kite {

class KtObject;

// A node of a quad tree's object list. Nodes come from a cache of their own
// (a stack linked through next) that holds every node ever released.
class KtLinkedList : public IKtDestroyable {
public:
    KtObject* object = nullptr;
    KtLinkedList* next = nullptr;
    // False while the node lies in the cache.
    bool exists = true;

    // A node from the cache (or a new one), empty and unlinked.
    static KtLinkedList* recycle();
    // Releases this node and every node behind it into the cache.
    void destroy() override;

    static int32_t cachedCount();
    // Nodes ever made; a warm program makes no more.
    static int32_t madeCount();
};

} // namespace kite
