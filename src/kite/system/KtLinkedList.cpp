/*
 * Hands out quad-tree records from one process-wide cache and takes whole chains back. The next
 * field links a chain while in use and the cache's stack afterwards, so a released record must not
 * be followed.
 */
#include "kite/system/KtLinkedList.h"

#include "kite/system/KtNodeCache.h"

namespace kite {

namespace {

using ListCache = KtNodeCache<KtLinkedList, 256>;

ListCache& listCache() {
    static ListCache instance;
    return instance;
}

} // namespace

KtLinkedList* KtLinkedList::recycle() {
    KtLinkedList* node = listCache().pop();
    node->object = nullptr;
    node->exists = true;
    node->next = nullptr;
    node->objectIndex = 0;
    return node;
}

void KtLinkedList::destroy() {
    // A loop, not recursion: one node can list thousands of objects.
    ListCache& c = listCache();
    KtLinkedList* node = this;
    // Stopping at a node whose exists is false keeps a second destroy from pushing a cached node
    // again.
    while (node && node->exists) {
        // Read before the push, which overwrites next with the cache's old top.
        KtLinkedList* following = node->next;
        node->object = nullptr;
        node->exists = false;
        c.push(node);
        node = following;
    }
}

int32_t KtLinkedList::cachedCount() { return listCache().count(); }

int32_t KtLinkedList::madeCount() { return listCache().made(); }

} // namespace kite
