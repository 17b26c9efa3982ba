#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kite {

// The cache behind quad-tree nodes and list nodes: a stack linked through
// each node's `next`, holding every node ever released. Nodes are made in
// blocks, so one allocation serves many tests' growth, and live for the run.
template <class T, int32_t BlockSize>
class KtNodeCache {
public:
    // The top node, making a block first when the cache is empty.
    T* pop() {
        if (!head_) grow();
        T* node = head_;
        head_ = node->next;
        --count_;
        return node;
    }

    void push(T* node) {
        node->next = head_;
        head_ = node;
        ++count_;
    }

    int32_t count() const { return count_; }
    int32_t made() const { return made_; }

private:
    void grow() {
        blocks_.push_back(std::make_unique<T[]>(BlockSize));
        T* block = blocks_.back().get();
        made_ += BlockSize;
        for (int32_t i = BlockSize - 1; i >= 0; --i) {
            block[i].exists = false;
            push(&block[i]);
        }
    }

    std::vector<std::unique_ptr<T[]>> blocks_;
    T* head_ = nullptr;
    int32_t count_ = 0;
    int32_t made_ = 0;
};

} // namespace kite
