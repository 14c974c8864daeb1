/*
 * Tells when a suspended coroutine may go on, runs its next step and builds the waits that
 * routines await. Awaiting one moves its RoutineWait into the promise, where Ready checks it
 * against the frame and clocks passed in. Resume then clears it and runs the body to its next wait
 * or its end.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace vl {

bool Routine::Ready(int frame, double gameNow, double realNow) const {
    if (Done()) return false;
    const RoutineWait& wait = handle_.promise().wait;
    // Wait(0) begun in frame 10 is already due, yet this holds it until frame 11.
    if (wait.kind != WaitKind::None && frame <= wait.startFrame) return false;
    switch (wait.kind) {
        case WaitKind::None: return true;
        case WaitKind::GameSeconds: return gameNow >= wait.until;
        case WaitKind::RealSeconds: return realNow >= wait.until;
        case WaitKind::NextFrame: return true;
        case WaitKind::Until: return !wait.predicate || wait.predicate();
    }
    return true;
}

void Routine::Resume() {
    if (Done()) return;
    // The routine may start others and move this object; only the handle is needed from here.
    const std::coroutine_handle<promise_type> handle = handle_;
    // Cleared first: the body's next co_await stores its new wait here during resume.
    handle.promise().wait = {};
    handle.resume();
}

WaitAwaitable Wait(float seconds) {
    RoutineWait w;
    w.kind = WaitKind::GameSeconds;
    w.startFrame = Time::Frame();
    w.until = Time::NowPrecise() + static_cast<double>(seconds);
    return {std::move(w)};
}

WaitAwaitable WaitUnscaled(float seconds) {
    RoutineWait w;
    w.kind = WaitKind::RealSeconds;
    w.startFrame = Time::Frame();
    w.until = Time::UnscaledNowPrecise() + static_cast<double>(seconds);
    return {std::move(w)};
}

WaitAwaitable NextFrame() {
    RoutineWait w;
    w.kind = WaitKind::NextFrame;
    w.startFrame = Time::Frame();
    return {std::move(w)};
}

WaitAwaitable Until(std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = WaitKind::Until;
    w.startFrame = Time::Frame();
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

}  // namespace vl
