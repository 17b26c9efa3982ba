/*
 * A Future and its Promise share one reference-counted state that holds the outcome and the
 * waiting listeners. Promise::complete and fail store the outcome on the main thread, directly or
 * through MainThread::post, and settle() then runs the matching listeners. then() chains by making
 * a second state and forwarding the first one's outcome, or that of the step's future, into it.
 * The state has no lock, so listeners should be added on the main thread too.
 */
#pragma once

#include "platform/app/MainThread.h"
#include "platform/errors/Error.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <class T> class Future;
template <class T> class Promise;

namespace detail {

// Pending while both optionals are empty; a promise fills one of them, once.
template <class T> struct FutureState {
    std::optional<T> value;
    std::optional<std::string> error;
    std::vector<std::function<void(const T&)>> onComplete;
    std::vector<std::function<void(const std::string&)>> onError;

    bool done() const { return value.has_value() || error.has_value(); }

    // Call after value or error is set. The lists are moved out first, so a listener may add
    // others without disturbing the loop; those run at once because the state is already done.
    // Both lists end empty, which also lets go of what the listeners captured.
    void settle() {
        auto completes = std::move(onComplete);
        auto errors = std::move(onError);
        onComplete.clear();
        onError.clear();
        if (value) {
            for (auto& fn : completes) fn(*value);
        } else {
            for (auto& fn : errors) fn(*error);
        }
    }
};

template <class T> struct IsFuture : std::false_type {};
// Exposes the inner type, so then() can derive U from the Future<U> its step returns.
template <class T> struct IsFuture<Future<T>> : std::true_type { using type = T; };

} // namespace detail

template <class T> class Future {
public:
    using value_type = T;

    // A default future is pending, and copies of it share the same state.
    Future() : state_(std::make_shared<detail::FutureState<T>>()) {}

    static Future withValue(T value) {
        Future f;
        f.state_->value = std::move(value);
        return f;
    }
    static Future withError(std::string message) {
        Future f;
        f.state_->error = std::move(message);
        return f;
    }

    bool isComplete() const { return state_->value.has_value(); }
    bool isError() const { return state_->error.has_value(); }
    bool isDone() const { return state_->done(); }
    const T& value() const {
        if (!state_->value) throw Error("Future has no value");
        return *state_->value;
    }
    const std::string& error() const {
        if (!state_->error) throw Error("Future has no error");
        return *state_->error;
    }

    const Future& onComplete(std::function<void(const T&)> fn) const {
        // With a value the listener runs before this call returns. On a failed future it is
        // dropped, as it could never run.
        if (state_->value) fn(*state_->value);
        else if (!state_->error) state_->onComplete.push_back(std::move(fn));
        return *this;
    }
    const Future& onError(std::function<void(const std::string&)> fn) const {
        if (state_->error) fn(*state_->error);
        else if (!state_->value) state_->onError.push_back(std::move(fn));
        return *this;
    }

    // step(value) returns a Future<U>; its outcome becomes the returned future's.
    template <class F, class R = std::invoke_result_t<F, const T&>>
    R then(F step) const {
        static_assert(detail::IsFuture<R>::value, "then() needs a step returning a Future");
        using U = typename detail::IsFuture<R>::type;
        // The listeners own this state, so the chain goes on even when the caller drops the
        // returned future.
        auto next = std::make_shared<detail::FutureState<U>>();
        onComplete([next, step = std::move(step)](const T& v) mutable {
            R inner;
            try {
                inner = step(v);
            } catch (const std::exception& e) {
                // Settles the chained future with the exception's text. Only exceptions derived
                // from std::exception are turned into errors.
                next->error = e.what();
                next->settle();
                return;
            }
            // At most one of these two listeners fires. If the step returns withValue(3), next is
            // settled with 3 right here; a pending inner future settles it later.
            inner.onComplete([next](const U& u) { next->value = u; next->settle(); });
            inner.onError([next](const std::string& m) { next->error = m; next->settle(); });
        });
        onError([next](const std::string& m) { next->error = m; next->settle(); });
        return R(next);
    }

private:
    template <class> friend class Future;
    template <class> friend class Promise;
    explicit Future(std::shared_ptr<detail::FutureState<T>> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::FutureState<T>> state_;
};

template <class T> class Promise {
public:
    Promise() = default;

    Future<T> future() const { return future_; }

    void complete(T value) {
        // The task holds the state itself, so the Promise may be destroyed before a posted
        // completion runs.
        auto state = future_.state_;
        auto run = [state, value = std::move(value)]() mutable {
            // The first outcome wins; later calls do nothing. It is tested inside the task, since
            // another outcome may arrive while this one is queued.
            if (state->done()) return;
            state->value = std::move(value);
            state->settle();
        };
        deliver(std::move(run));
    }
    void fail(std::string message) {
        auto state = future_.state_;
        auto run = [state, message = std::move(message)]() mutable {
            if (state->done()) return;
            state->error = std::move(message);
            state->settle();
        };
        deliver(std::move(run));
    }

private:
    template <class Fn> static void deliver(Fn&& fn) {
        if (MainThread::isMainThread()) fn();
        else MainThread::post(std::forward<Fn>(fn));
    }
    Future<T> future_;
};

} // namespace platform
