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
//
// Telling the pool's own objects from foreign ones: a type derived from
// KtPoolMark carries the mark of the pool that made it, so a give-back is a
// pointer compare; other types are looked up in a set of the objects made.

#include "kite/util/IKtDestroyable.h"
#include "kite/util/IKtPool.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kite {

template <class T>
class KtPool;

// Base of pooled types: which pool made the object (none when a caller built
// it). Only pools read or write it; a copy carries no mark.
class KtPoolMark {
public:
    KtPoolMark() = default;
    KtPoolMark(const KtPoolMark&) {}
    KtPoolMark& operator=(const KtPoolMark&) { return *this; }

private:
    template <class>
    friend class KtPool;
    const void* madeBy_ = nullptr;
};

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
            markMade(object);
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
    bool owns(const T* object) const {
        if constexpr (kMarked) return object && static_cast<const KtPoolMark*>(object)->madeBy_ == this;
        else return owned_.count(object) != 0;
    }

private:
    static constexpr bool kMarked = std::is_base_of_v<KtPoolMark, T>;

    void markMade(T* object) {
        if constexpr (kMarked) static_cast<KtPoolMark*>(object)->madeBy_ = this;
        else owned_.insert(object);
    }

    Factory factory_;
    std::vector<T*> stack_;
    size_t count_ = 0;
    std::vector<std::unique_ptr<T>> storage_;
    // Only for types without a mark.
    std::unordered_set<const T*> owned_;
};

} // namespace kite
