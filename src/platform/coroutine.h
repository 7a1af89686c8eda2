// The coroutine library under one set of names: the standard <coroutine>, or where the standard
// library is older (the web build's) the experimental header it has instead, which the compiler
// accepts for the same C++20 coroutines.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace fm::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace fm::coro
#else
#include <experimental/coroutine>
namespace fm::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace fm::coro
#endif
