#include "kite/system/KtLinkedList.h"

#include <memory>
#include <vector>

namespace kite {

namespace {

struct ListCache {
    std::vector<std::unique_ptr<KtLinkedList>> storage;
    KtLinkedList* head = nullptr;
    int32_t count = 0;
};

ListCache& cache() {
    static ListCache instance;
    return instance;
}

} // namespace

KtLinkedList* KtLinkedList::recycle() {
    ListCache& c = cache();
    if (c.head) {
        KtLinkedList* node = c.head;
        c.head = node->next;
        --c.count;
        node->exists = true;
        node->next = nullptr;
        return node;
    }
    c.storage.push_back(std::make_unique<KtLinkedList>());
    return c.storage.back().get();
}

void KtLinkedList::destroy() {
    // A loop, not recursion: one node can list thousands of objects.
    ListCache& c = cache();
    KtLinkedList* node = this;
    while (node && node->exists) {
        KtLinkedList* following = node->next;
        node->object = nullptr;
        node->exists = false;
        node->next = c.head;
        c.head = node;
        ++c.count;
        node = following;
    }
}

int32_t KtLinkedList::cachedCount() { return cache().count; }

int32_t KtLinkedList::madeCount() { return static_cast<int32_t>(cache().storage.size()); }

} // namespace kite
