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

    // The object's swept box, kept here so that the pair test reads one node
    // instead of chasing the object; refreshed whenever the object moves
    // during the test.
    double hullX = 0;
    double hullY = 0;
    double hullWidth = 0;
    double hullHeight = 0;
    // The next list node of the same object, in any node of the tree.
    KtLinkedList* nextOfObject = nullptr;
    // Cached for the pair test, kept true like the box: the object takes
    // part (exists, collides, not destroyed), and it is listed more than once.
    bool collides = false;
    bool listedTwice = false;
    // The object's number in the running test.
    int32_t objectIndex = 0;
    // Place in the running node's candidate array, -1 outside it.
    int32_t candidateIndex = -1;

    // A node from the cache (or a new one), empty and unlinked.
    static KtLinkedList* recycle();
    // Releases this node and every node behind it into the cache.
    void destroy() override;

    static int32_t cachedCount();
    // Nodes ever made; a warm program makes no more.
    static int32_t madeCount();
};

} // namespace kite
