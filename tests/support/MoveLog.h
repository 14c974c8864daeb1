// The traversal moves a scripted run starts, in the order it starts them, for route tests that assert
// a run goes through each of its moves in turn.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vl::test {

class MoveLog {
public:
    struct Move {
        const char* name;
        std::function<bool()> on;
        bool was = false;
    };

    explicit MoveLog(std::vector<Move> route) : route_(std::move(route)) {}

    // Call once a frame; returns the name of a move that started this frame, or null.
    const char* Sample() {
        const char* started = nullptr;
        for (Move& m : route_) {
            const bool on = m.on();
            if (on && !m.was) {
                seen_.emplace_back(m.name);
                started = m.name;
            }
            m.was = on;
        }
        return started;
    }

    // Every move of the route was started in the route's order (a move may come back in between).
    [[nodiscard]] bool WentInOrder() const {
        std::size_t next = 0;
        for (const std::string& s : seen_)
            if (next < route_.size() && s == route_[next].name) ++next;
        return next == route_.size();
    }

    [[nodiscard]] const std::vector<std::string>& seen() const { return seen_; }

    [[nodiscard]] std::string Trace() const {
        std::string trace;
        for (const std::string& s : seen_) trace += s + ", ";
        return trace;
    }

private:
    std::vector<Move> route_;
    std::vector<std::string> seen_;
};

}  // namespace vl::test
