#pragma once

// kite::KtPool<T>: a last-in-first-out stack of released objects with a
// factory for when it is empty.
//
// Ownership: the pool owns every object its factory makes, for the whole run
// (stable addresses, never freed while the pool lives), so callers hold plain
// T* and a stale pointer stays valid memory. Objects that the pool did not
// make (built directly by a caller) are destroyed by putUnsafe but never
// stacked: the pool cannot take over memory it does not own.
//
// Pooled types build the safe give-back on top of putUnsafe: see KtPoint and
// KtRect (get / weak / put / putWeak and the _inPool / _weak flags).

#include "kite/util/IKtDestroyable.h"
#include "kite/util/IKtPool.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kite {

template <class T>
class KtPool : public IKtPool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    explicit KtPool(Factory factory) : factory_(std::move(factory)) {}
    KtPool(const KtPool&) = delete;
    KtPool& operator=(const KtPool&) = delete;

    // The object put last, in whatever state it was put; a new one from the
    // factory when none is available.
    T* get() {
        if (count_ == 0) {
            std::unique_ptr<T> made = factory_();
            T* object = made.get();
            owned_.insert(object);
            storage_.push_back(std::move(made));
            return object;
        }
        --count_;
        return stack_[count_];
    }

    // Destroys the object and makes it available. No check for an object
    // already available: pooled types guard that with their _inPool flag.
    void putUnsafe(T* object) {
        if (!object) return;
        static_cast<IKtDestroyable*>(object)->destroy();
        if (!owns(object)) return;
        if (count_ == stack_.size()) stack_.push_back(object);
        else stack_[count_] = object;
        ++count_;
    }

    // Objects available.
    size_t count() const { return count_; }
    // Objects the pool made and that are currently handed out: a leak test
    // compares this before and after.
    size_t inUse() const { return storage_.size() - count_; }
    bool owns(const T* object) const { return owned_.count(object) != 0; }

private:
    Factory factory_;
    std::vector<T*> stack_;
    size_t count_ = 0;
    std::vector<std::unique_ptr<T>> storage_;
    std::unordered_set<const T*> owned_;
};

} // namespace kite
