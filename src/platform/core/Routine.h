// Delayed routines as C++20 coroutines: a sequence of steps separated by waits.
//
//   Routine Loader::FadeThenLoad() { co_await Wait(0.5f); SceneManager::Load(index); }
//   StartRoutine(FadeThenLoad());
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Recycler.h"

namespace vl {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;  // clock value at which the wait ends
    int startFrame = 0;  // frame the wait began in; every wait lasts at least until the next frame
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }  // game code throws nothing
        // Frames of routines started every spawn are recycled like the components that start them.
        static void* operator new(std::size_t size) { return recycler::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { recycler::Give(frame, size); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }
    // True when the current wait is over (checked once per frame).
    [[nodiscard]] bool Ready(int frame, double gameNow, double realNow) const;
    void Resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// Awaitables: each records what the routine waits for in its promise.
struct WaitAwaitable {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; paused while the time scale is 0). At least one frame.
[[nodiscard]] WaitAwaitable Wait(float seconds);
// Waits `seconds` of real time, ignoring the time scale. At least one frame.
[[nodiscard]] WaitAwaitable WaitUnscaled(float seconds);
// Waits until the next frame.
[[nodiscard]] WaitAwaitable NextFrame();
// Waits until `predicate` holds, checked once per frame.
[[nodiscard]] WaitAwaitable Until(std::function<bool()> predicate);

}  // namespace vl
