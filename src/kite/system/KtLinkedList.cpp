#include "kite/system/KtLinkedList.h"

#include <memory>
#include <vector>

namespace kite {

namespace {

// Nodes are made in blocks: one allocation serves many tests' growth.
constexpr int32_t kBlock = 256;

struct ListCache {
    std::vector<std::unique_ptr<KtLinkedList[]>> blocks;
    KtLinkedList* head = nullptr;
    int32_t count = 0;
    int32_t made = 0;

    void push(KtLinkedList* node) {
        node->next = head;
        head = node;
        ++count;
    }

    void grow() {
        blocks.push_back(std::make_unique<KtLinkedList[]>(kBlock));
        KtLinkedList* block = blocks.back().get();
        made += kBlock;
        for (int32_t i = kBlock - 1; i >= 0; --i) {
            block[i].exists = false;
            push(&block[i]);
        }
    }
};

ListCache& cache() {
    static ListCache instance;
    return instance;
}

} // namespace

KtLinkedList* KtLinkedList::recycle() {
    ListCache& c = cache();
    if (!c.head) c.grow();
    KtLinkedList* node = c.head;
    c.head = node->next;
    --c.count;
    node->object = nullptr;
    node->exists = true;
    node->next = nullptr;
    node->nextOfObject = nullptr;
    node->candidateIndex = -1;
    node->collides = false;
    node->listedTwice = false;
    return node;
}

void KtLinkedList::destroy() {
    // A loop, not recursion: one node can list thousands of objects.
    ListCache& c = cache();
    KtLinkedList* node = this;
    while (node && node->exists) {
        KtLinkedList* following = node->next;
        node->object = nullptr;
        node->nextOfObject = nullptr;
        node->exists = false;
        c.push(node);
        node = following;
    }
}

int32_t KtLinkedList::cachedCount() { return cache().count; }

int32_t KtLinkedList::madeCount() { return cache().made; }

} // namespace kite
