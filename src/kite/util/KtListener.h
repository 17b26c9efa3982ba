#pragma once

// kite::Listener<R(Args...)>: a callback with an identity, for everything
// that adds and later removes callbacks by naming them again (signals,
// timers, tweens).
//
//   Listener<void(int)> a(this, &Foo::onHit);   // bound method, raw object
//   Listener<void(int)> b(fooPtr, &Foo::onHit); // bound method, shared_ptr:
//                                               // held weakly, a call after the
//                                               // object died does nothing
//   Listener<void(int)> c([](int) { ... });     // lambda or other callable
//   Listener<void(int)> d(&freeFunction);       // plain function
//
// Identity (operator==):
// - a bound method equals every other binding of the same method to the same
//   object, whichever form made it (key: the object's most derived address,
//   the member pointer's type and bits);
// - a plain function equals every listener made from the same function;
// - a lambda or any other callable equals only its own copies.
// A default-made listener, or one made from nullptr, an empty std::function or
// a null function pointer, is null: false in a boolean test.
//
// A raw-object binding does not keep the object alive: its owner removes the
// listener before the object goes (engine classes do so in destroy()).

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kite {

template <class Signature>
class Listener;

template <class R, class... Args>
class Listener<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;
    using FunctionPointer = R (*)(Args...);

    Listener() = default;
    Listener(std::nullptr_t) {}

    Listener(FunctionPointer function) {
        if (!function) return;
        fn_ = std::make_shared<const Function>(function);
        key_.type = &typeid(FunctionPointer);
        setBits(function);
    }

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Listener> && std::is_class_v<std::decay_t<F>> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Listener(F&& callable) {
        Function function(std::forward<F>(callable));
        if (!function) return;
        fn_ = std::make_shared<const Function>(std::move(function));
        key_.object = fn_.get();
    }

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Listener(C* object, M method) {
        if (!object || !method) return;
        fn_ = std::make_shared<const Function>(
            [object, method](Args... args) -> R { return std::invoke(method, object, std::forward<Args>(args)...); });
        bindKey(object, method);
    }

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Listener(const std::shared_ptr<C>& object, M method) {
        if (!object || !method) return;
        std::weak_ptr<C> weak = object;
        fn_ = std::make_shared<const Function>([weak, method](Args... args) -> R {
            if (auto locked = weak.lock()) return std::invoke(method, locked.get(), std::forward<Args>(args)...);
            if constexpr (!std::is_void_v<R>) return R{};
        });
        bindKey(object.get(), method);
    }

    explicit operator bool() const { return fn_ != nullptr; }

    R operator()(Args... args) const {
        if (!fn_) throw std::bad_function_call();
        return (*fn_)(std::forward<Args>(args)...);
    }

    bool operator==(const Listener& other) const { return key_ == other.key_; }
    bool operator==(std::nullptr_t) const { return !fn_; }

private:
    struct Key {
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 16> bits{};
        bool operator==(const Key& o) const {
            bool sameType = type == o.type || (type && o.type && *type == *o.type);
            return object == o.object && sameType && bits == o.bits;
        }
    };

    template <class T>
    void setBits(const T& value) {
        static_assert(sizeof(T) <= sizeof(Key::bits), "member pointer too large for a listener key");
        std::memcpy(key_.bits.data(), &value, sizeof(T));
    }

    template <class C, class M>
    void bindKey(C* object, M method) {
        if constexpr (std::is_polymorphic_v<C>) {
            key_.object = dynamic_cast<const void*>(object);
        } else {
            key_.object = static_cast<const void*>(object);
        }
        key_.type = &typeid(M);
        setBits(method);
    }

    std::shared_ptr<const Function> fn_;
    Key key_;
};

} // namespace kite
