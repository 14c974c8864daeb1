// A game frame's time split by who spends it, from the scene's tick timer: each component type counts
// for the folder that declares it, the physics world's steps for physics, and what no tick or step holds
// (the loop itself, starts, destroys, loads) for the rest. Collision callbacks run inside the physics
// step, so they count there; a ray an enemy casts counts for the enemies.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/PhysicsWorld.h"

namespace vl::bench {

enum class Owner { Enemies, Physics, World, Player, Anim, Rest, Count };
inline constexpr std::array<const char*, static_cast<int>(Owner::Count)> kOwnerNames = {
    "enemies", "physics", "world", "player", "anim", "rest"};

inline Owner OwnerOf(std::string_view declaredIn) {
    constexpr std::pair<std::string_view, Owner> kFolders[] = {{"src/enemies/", Owner::Enemies},
                                                               {"src/platform/physics/", Owner::Physics},
                                                               {"src/world/", Owner::World},
                                                               {"src/player/", Owner::Player},
                                                               {"src/platform/anim/", Owner::Anim}};
    for (const auto& [folder, owner] : kFolders)
        if (declaredIn.find(folder) != std::string_view::npos) return owner;
    return Owner::Rest;
}

class FrameSplit final : public TickTimer {
public:
    using Shares = std::array<double, static_cast<int>(Owner::Count)>;  // microseconds

    explicit FrameSplit(Scene& scene) : scene_(scene) { scene_.SetTickTimer(this); }
    ~FrameSplit() override { scene_.SetTickTimer(nullptr); }
    FrameSplit(const FrameSplit&) = delete;
    FrameSplit& operator=(const FrameSplit&) = delete;

    void Ticked(const TypeInfo& type, double us) override {
        auto [it, added] = types_.try_emplace(&type, Cost{OwnerOf(type.DeclaredIn()), names_.size()});
        if (added) names_.push_back(type.Name());
        Add(it->second, us);
    }
    void Stepped(std::type_index system, double us) override {
        const Owner owner = system == std::type_index(typeid(PhysicsWorld)) ? Owner::Physics : Owner::Rest;
        auto [it, added] = systems_.try_emplace(system, Cost{owner, names_.size()});
        if (added) names_.push_back(std::string("system ") + system.name());
        Add(it->second, us);
    }

    // Closes a frame that took `frameUs` in all; what its ticks and steps did not hold is the rest's.
    void EndFrame(double frameUs) {
        double held = 0.0;
        for (double us : frame_) held += us;
        frame_[static_cast<int>(Owner::Rest)] += std::max(0.0, frameUs - held);
        frames_.push_back({frameUs, frame_, frameByName_});
        frame_ = {};
        std::fill(frameByName_.begin(), frameByName_.end(), 0.0);
    }

    // Mean shares over all frames and over the slowest 1 % (what makes the p99), each with its costliest
    // types and systems.
    void Print(const char* title) {
        if (frames_.empty()) return;
        std::sort(frames_.begin(), frames_.end(), [](const Frame& a, const Frame& b) { return a.us > b.us; });
        const std::size_t all = frames_.size(), slowest = std::max<std::size_t>(1, all / 100);
        std::printf("%s: frame split in us (mean of %zu frames | mean of the slowest %zu)\n", title, all,
                    slowest);
        for (std::size_t o = 0; o < kOwnerNames.size(); ++o)
            std::printf("  %-8s %9.1f | %9.1f\n", kOwnerNames[o], MeanShare(all, o), MeanShare(slowest, o));
        PrintCostliest("costliest, us per frame:", all);
        PrintCostliest("costliest in the slowest frames:", slowest);
    }

private:
    struct Cost {
        Owner owner;
        std::size_t name;  // index in names_
    };
    struct Frame {
        double us;
        Shares shares;
        std::vector<double> byName;  // us by index in names_
    };

    void Add(const Cost& cost, double us) {
        frame_[static_cast<std::size_t>(cost.owner)] += us;
        if (frameByName_.size() <= cost.name) frameByName_.resize(cost.name + 1, 0.0);
        frameByName_[cost.name] += us;
    }
    [[nodiscard]] double MeanShare(std::size_t count, std::size_t owner) const {
        double sum = 0.0;
        for (std::size_t i = 0; i < count; ++i) sum += frames_[i].shares[owner];
        return sum / static_cast<double>(count);
    }
    void PrintCostliest(const char* title, std::size_t count) const {
        std::vector<std::pair<double, std::size_t>> sums(names_.size());
        for (std::size_t n = 0; n < names_.size(); ++n) sums[n].second = n;
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t n = 0; n < frames_[i].byName.size(); ++n)
                sums[n].first += frames_[i].byName[n] / static_cast<double>(count);
        std::sort(sums.rbegin(), sums.rend());
        std::printf("  %s", title);
        for (std::size_t i = 0; i < std::min<std::size_t>(sums.size(), 10); ++i)
            std::printf(" %s %.1f;", names_[sums[i].second].c_str(), sums[i].first);
        std::printf("\n");
    }

    Scene& scene_;
    Shares frame_{};
    std::vector<double> frameByName_;
    std::vector<Frame> frames_;
    std::vector<std::string> names_;
    std::unordered_map<const TypeInfo*, Cost> types_;
    std::unordered_map<std::type_index, Cost> systems_;
};

}  // namespace vl::bench
