// What the level generators share: checking their template lists and spawning a piece under a parent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class Entity;
class Transform;

namespace generator {

// Past this many pieces a generator stops, so a stray count cannot fill the memory.
inline constexpr int kMaxPieces = 10000;

// True when every name is a registered template and there is at least one; otherwise one warning
// naming the generator and the first problem.
[[nodiscard]] bool CheckTemplates(std::string_view generator, const std::string& owner,
                                  const std::vector<std::string>& templates);
// The number of pieces a float count asks for (the loop runs while its counter is below it),
// capped at kMaxPieces with one warning.
[[nodiscard]] int PieceCount(std::string_view generator, const std::string& owner, float count);
// A copy of the template, uniformly chosen, as a child of `parent` (the scene root when null).
Entity* SpawnChoice(const std::vector<std::string>& templates, Transform* parent);

// Runs `draw` on the run's random generator seeded with `seed`, then puts the generator back as it
// was (its state and its recorded seed), so a seeded layout leaves the rest of the run's draws alone.
void WithSeed(std::uint64_t seed, const std::function<void()>& draw);

}  // namespace generator
}  // namespace vl
