#pragma once
// The one place that includes the coroutine library: <coroutine> where the toolchain has it,
// <experimental/coroutine> (clang 14 / libc++ 13, the browser build) otherwise.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sq::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sq::coro
#else
// clang 14 calls the experimental coroutines deprecated, but they are what this toolchain has.
// It warns at every coroutine, not only here, so the setting stays on for the includer's unit.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
namespace sq::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sq::coro
#endif
