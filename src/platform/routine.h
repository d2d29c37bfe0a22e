// Timed routines: C++20 coroutines that wait a number of seconds (scaled time), one frame or
// the end of the frame. The World schedules them; each belongs to the component that started it
// and ends when that component's object is destroyed or deactivated, or with the scene.
//
//   kv::Routine Dispenser::reactivate() {
//       co_await kv::WaitForSeconds{delayTime};
//       canCreate = true;
//   }
//   startRoutine(reactivate());   // the part before the first wait runs at once
#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "coro.h"

namespace kv {

struct WaitForSeconds {
    float seconds;
};
// Seconds of unscaled time: goes on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

enum class RoutineWait : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame };

double routineScaledNow();
double routineRealNow();
uint64_t routineFrameNow();

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double resumeAt = 0;
        uint64_t frame = 0;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(WaitForSeconds w) {
            wait = RoutineWait::ScaledSeconds;
            resumeAt = routineScaledNow() + w.seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = RoutineWait::RealSeconds;
            resumeAt = routineRealNow() + w.seconds;
            return {};
        }
        coro::suspend_always await_transform(NextFrame) {
            wait = RoutineWait::NextFrame;
            frame = routineFrameNow();
            return {};
        }
        coro::suspend_always await_transform(EndOfFrame) {
            wait = RoutineWait::EndOfFrame;
            frame = routineFrameNow();
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    // The World takes the coroutine frame over when the routine is started.
    Handle release() { return std::exchange(h_, nullptr); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

// Identifies a started routine, so its owner can stop it; stale ids are harmless.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace kv
