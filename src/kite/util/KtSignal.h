#pragma once

// kite::KtSignal<Args...>: the engine's multicast callback; KtSignal0,
// KtSignal1<T> and KtSignal2<A, B> by the number of arguments.
//
//   auto hit = std::make_shared<KtSignal1<int>>();
//   hit->add(this, &Foo::onHit);            // bound method: remove the same way
//   hit->addOnce([](int) { ... });          // one-shot
//   hit->dispatch(3);
//   hit->remove(this, &Foo::onHit);
//
// Listeners run in the order they were first registered and are held once
// (compared by Listener identity). During a notification, additions take
// effect at once (a listener added is called later in the same pass) and
// removals wait until the outermost notification ends. A listener that throws
// ends the notification, the signal stays usable, the exception reaches the
// caller of dispatch.

#include "kite/KtError.h"
#include "kite/util/IKtSignal.h"
#include "kite/util/KtListener.h"

#include <memory>
#include <utility>
#include <vector>

namespace kite {

template <class... Args>
class KtSignal;

template <class... Args>
class KtSignalHandler : public IKtDestroyable {
public:
    using ListenerType = Listener<void(Args...)>;

    KtSignalHandler(ListenerType listener_, bool dispatchOnce_)
        : listener(std::move(listener_)), dispatchOnce(dispatchOnce_) {}

    ListenerType listener;  // null once destroyed
    bool dispatchOnce;

    void destroy() override { listener = nullptr; }

private:
    friend class KtSignal<Args...>;
    bool spent_ = false;  // a one-shot already reached by a notification
};

template <class... Args>
class KtSignal : public IKtSignal, public std::enable_shared_from_this<KtSignal<Args...>> {
public:
    using Handler = KtSignalHandler<Args...>;
    using HandlerPtr = std::shared_ptr<Handler>;
    using ListenerType = Listener<void(Args...)>;

    KtSignal() = default;
    KtSignal(const KtSignal&) = delete;
    KtSignal& operator=(const KtSignal&) = delete;

    static constexpr const char* kConflictMessage =
        "You cannot addOnce() then add() the same listener without removing the relationship first.";

    void add(ListenerType listener) {
        if (listener) registerListener(std::move(listener), false);
    }
    HandlerPtr addOnce(ListenerType listener) { return registerListener(std::move(listener), true); }

    template <class C, class M>
    void add(C* object, M method) { add(ListenerType(object, method)); }
    template <class C, class M>
    HandlerPtr addOnce(C* object, M method) { return addOnce(ListenerType(object, method)); }
    template <class C, class M>
    void remove(C* object, M method) { remove(ListenerType(object, method)); }
    // Bindings through a shared_ptr hold the object weakly (see Listener).
    template <class C, class M>
    void add(const std::shared_ptr<C>& object, M method) { add(ListenerType(object, method)); }
    template <class C, class M>
    HandlerPtr addOnce(const std::shared_ptr<C>& object, M method) { return addOnce(ListenerType(object, method)); }
    template <class C, class M>
    void remove(const std::shared_ptr<C>& object, M method) { remove(ListenerType(object, method)); }

    // The listener's handler; raises KtError when the listener is held with
    // the other one-shot setting. Null for a null listener or after destroy.
    HandlerPtr registerListener(ListenerType listener, bool dispatchOnce) {
        if (!listener || destroyed_) return nullptr;
        if (HandlerPtr found = getHandler(listener)) {
            if (found->dispatchOnce != dispatchOnce) throw KtError(kConflictMessage);
            return found;
        }
        auto handler = std::make_shared<Handler>(std::move(listener), dispatchOnce);
        handlers_.push_back(handler);
        return handler;
    }

    void remove(const ListenerType& listener) {
        if (!listener) return;
        HandlerPtr found = getHandler(listener);
        if (!found) return;
        if (depth_ > 0) {
            pendingRemove_.push_back(std::move(found));
        } else {
            removeNow(found);
        }
    }

    HandlerPtr getHandler(const ListenerType& listener) const {
        if (!listener) return nullptr;
        for (size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i]->listener == listener) return handlers_[i];
        }
        return nullptr;
    }

    void destroy() override {
        for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i]->destroy();
        handlers_.clear();
        pendingRemove_.clear();
        destroyed_ = true;
    }

    // Calls every listener in order. Nested notifications are counted: the
    // removal queue is processed once, when the outermost one ends, so no
    // listener is passed over. A one-shot listener is called once even when
    // a listener notifies again.
    void dispatch(Args... args) {
        if (destroyed_) return;
        auto keepAlive = this->weak_from_this().lock();
        ++depth_;
        try {
            for (size_t i = 0; i < handlers_.size(); ++i) {
                HandlerPtr handler = handlers_[i];
                if (handler->spent_) continue;
                if (handler->dispatchOnce) {
                    handler->spent_ = true;
                    pendingRemove_.push_back(handler);
                }
                // A copy: the listener may destroy its own handler while it runs.
                ListenerType listener = handler->listener;
                if (!listener) throw KtError("A signal reached a destroyed listener.");
                listener(args...);
            }
        } catch (...) {
            endDispatch();
            throw;
        }
        endDispatch();
    }

    const std::vector<HandlerPtr>& handlers() const { return handlers_; }
    size_t numPending() const { return pendingRemove_.size(); }
    bool isDispatching() const { return depth_ > 0; }
    bool isDestroyed() const { return destroyed_; }

private:
    void endDispatch() {
        if (--depth_ > 0 || destroyed_) return;
        for (size_t i = 0; i < pendingRemove_.size(); ++i) {
            HandlerPtr handler = pendingRemove_[i];
            removeNow(handler);
        }
        pendingRemove_.clear();
    }

    void removeNow(const HandlerPtr& handler) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (*it == handler) {
                handlers_.erase(it);
                handler->destroy();
                return;
            }
        }
    }

    std::vector<HandlerPtr> handlers_;
    std::vector<HandlerPtr> pendingRemove_;
    int depth_ = 0;
    bool destroyed_ = false;
};

using KtSignal0 = KtSignal<>;
template <class T>
using KtSignal1 = KtSignal<T>;
template <class A, class B>
using KtSignal2 = KtSignal<A, B>;

} // namespace kite
