#pragma once

// kite::make<T>(args...): the one way to create an engine reference object.
//
// Two-phase construction: a class's C++ constructor only gives its fields
// their defaults; the engine constructor body lives in a public, non-virtual
// `void init(args...)` that first calls its parent's init. make<T> builds the
// object with make_shared and then runs T::init, so virtual calls made inside
// init (setters, initVars) reach the most derived override.
//
//   class KtFoo : public KtBar {
//   public:
//       void init(double x) { KtBar::init(); set_x(x); }
//   };
//   auto foo = kite::make<KtFoo>(3.0);
//
// A class without init (or whose inherited init takes no arguments) can be
// made with no arguments; arguments that no init accepts fail to compile.

#include <memory>
#include <utility>

namespace kite {

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>();
    if constexpr (requires { object->init(std::forward<Args>(args)...); }) {
        object->init(std::forward<Args>(args)...);
    } else {
        static_assert(sizeof...(Args) == 0, "kite::make: no init() of this class takes these arguments");
    }
    return object;
}

} // namespace kite
