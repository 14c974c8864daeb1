// What a world switch leaves to the frames after it: the frames before the switch set the steady cost,
// the frames after it are timed one by one, and their cost beyond the steady one is the switch's too.
#pragma once

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace vl::bench {

class SwitchFrames {
public:
    static constexpr int kFrames = 8;  // timed before and after each switch

    // Runs the frames before a switch; call with the benchmark's timing paused.
    void Before(Engine& engine, float dt) {
        for (int i = 0; i < kFrames; ++i) steadyUs_ += Timed(engine, dt);
        steadyFrames_ += kFrames;
    }
    // Runs the frames after a switch; call with the benchmark's timing paused.
    void After(Engine& engine, float dt) {
        for (int i = 0; i < kFrames; ++i) {
            const double us = Timed(engine, dt);
            afterUs_ += us;
            if (i == 0) firstUs_ += us;
            worstUs_ = std::max(worstUs_, us);
        }
        ++switches_;
    }
    // next_frame_us: the first frame after; later_extra_us: all frames after beyond the steady cost,
    // per switch; worst_frame_ms: the slowest frame after any switch.
    void Report(benchmark::State& state) const {
        if (switches_ == 0) return;
        const double steady = steadyFrames_ > 0 ? steadyUs_ / steadyFrames_ : 0.0;
        state.counters["steady_frame_us"] = steady;
        state.counters["next_frame_us"] = firstUs_ / switches_;
        state.counters["after_extra_us"] = afterUs_ / switches_ - steady * kFrames;
        state.counters["worst_frame_ms"] = worstUs_ / 1000.0;
    }

private:
    static double Timed(Engine& engine, float dt) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(dt);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }

    double steadyUs_ = 0.0, afterUs_ = 0.0, firstUs_ = 0.0, worstUs_ = 0.0;
    int steadyFrames_ = 0, switches_ = 0;
};

}  // namespace vl::bench
