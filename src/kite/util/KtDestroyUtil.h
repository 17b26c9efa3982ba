#pragma once

// One-line release of members, assigned back so the field ends up null:
//
//   timer_ = KtDestroyUtil::destroy(timer_);     // shared_ptr or raw pointer
//   point_ = KtDestroyUtil::put(point_);         // pooled object back to its pool
//   KtDestroyUtil::destroyArray(members_);       // destroys each, empties the vector
//   bitmap_ = KtDestroyUtil::disposeIfNotEqual(bitmap_, w, h); // keeps it if the size fits
//   KtDestroyUtil::removeChild(container_, sprite_);           // detached if it is a child
//
// Every function accepts null and then does nothing.

#include "kite/util/IKtDestroyable.h"
#include "kite/util/IKtPooled.h"
#include "platform/display/DisplayObjectContainer.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kite {

class KtDestroyUtil {
public:
    KtDestroyUtil() = delete;

    template <class P>
    static std::nullptr_t destroy(const P& object) {
        if (object) asDestroyable(object)->destroy();
        return nullptr;
    }

    // Index walk with the length read anew, so a destroy that changes the
    // array cannot run past its end. The vector stays, empty.
    template <class P>
    static std::nullptr_t destroyArray(std::vector<P>* array) {
        if (!array) return nullptr;
        for (size_t i = 0; i < array->size(); ++i) {
            P element = (*array)[i];
            if (element) asDestroyable(element)->destroy();
        }
        array->clear();
        return nullptr;
    }
    template <class P>
    static std::nullptr_t destroyArray(std::vector<P>& array) { return destroyArray(&array); }

    template <class P>
    static std::nullptr_t put(const P& object) {
        if (object) asPooled(object)->put();
        return nullptr;
    }

    template <class P>
    static std::nullptr_t putArray(std::vector<P>* array) {
        if (!array) return nullptr;
        for (size_t i = 0; i < array->size(); ++i) {
            P element = (*array)[i];
            if (element) asPooled(element)->put();
        }
        array->clear();
        return nullptr;
    }
    template <class P>
    static std::nullptr_t putArray(std::vector<P>& array) { return putArray(&array); }

    // Bitmaps: anything with dispose(), width() and height().
    template <class B>
    static std::nullptr_t dispose(const std::shared_ptr<B>& bitmap) {
        if (bitmap) bitmap->dispose();
        return nullptr;
    }

    // The bitmap while its size is width x height; otherwise disposed and null.
    template <class B>
    static std::shared_ptr<B> disposeIfNotEqual(const std::shared_ptr<B>& bitmap, double width, double height) {
        if (!bitmap) return nullptr;
        if (static_cast<double>(bitmap->width()) != width || static_cast<double>(bitmap->height()) != height) {
            bitmap->dispose();
            return nullptr;
        }
        return bitmap;
    }

    // Takes child out of parent when it is one of parent's children. The
    // platform's contains() also holds for parent itself and for deeper
    // descendants, which parent cannot remove; those stay where they are.
    // Either argument: a shared_ptr, a raw pointer or nullptr.
    template <class P, class C>
    static std::nullptr_t removeChild(const P& parent, const C& child) {
        return removeDirectChild(rawPointer(parent), rawPointer(child));
    }

private:
    static std::nullptr_t removeDirectChild(platform::DisplayObjectContainer* parent, platform::DisplayObject* child) {
        if (parent && child && parent->contains(child) && child->parent() == parent) parent->removeChild(child);
        return nullptr;
    }
    template <class T>
    static T* rawPointer(T* pointer) { return pointer; }
    template <class T>
    static T* rawPointer(const std::shared_ptr<T>& pointer) { return pointer.get(); }
    static std::nullptr_t rawPointer(std::nullptr_t) { return nullptr; }

    template <class P>
    static IKtDestroyable* asDestroyable(const P& object) { return &*object; }
    template <class P>
    static IKtPooled* asPooled(const P& object) { return &*object; }
};

} // namespace kite
