#pragma once

// Future<T> and Promise<T>: results that arrive later, delivered on the main
// thread (see MainThread.h).
//
//   Future<T>::withValue(v)           an already completed future
//   Future<T>::withError(message)     an already failed future
//   f.onComplete(fn) / f.onError(fn)  listeners; added to a finished future they run at once
//   f.then<U>(fn)                     fn(T) -> Future<U>; an error skips fn and passes down
//   f.isComplete(), f.isError(), f.value(), f.error()
//   Promise<T> p; p.future(); p.complete(v); p.fail(message)
//
// A promise completed on a worker thread posts the completion to the main
// thread; completed on the main thread it runs its listeners at once. An
// exception thrown by a then-step fails the future that then() returned.
#include "platform/app/FutureImpl.h"
