// Coroutine support. GCC and current clang ship <coroutine>; the web toolchain's libc++ 13 only has
// <experimental/coroutine>. Game code includes this header and uses kv::coro:: names only.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace kv::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace kv::coro
#else
#include <experimental/coroutine>
namespace kv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace kv::coro
#endif
