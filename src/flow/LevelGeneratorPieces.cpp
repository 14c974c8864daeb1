/*
 * Guards and helpers around a generator's build loop: validate the names, turn the float count
 * into a bounded whole number, then spawn that many random choices. CheckTemplates comes first,
 * because SpawnChoice indexes the list and needs at least one entry. WithSeed can wrap a whole
 * build to make it repeatable.
 */
#include "flow/LevelGeneratorPieces.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"

namespace vl::generator {

bool CheckTemplates(std::string_view generator, const std::string& owner,
                    const std::vector<std::string>& templates) {
    const std::string who = std::string(generator) + " " + Log::Quote(owner);
    if (templates.empty()) {
        Log::Warn(who + ": no templates to choose from; nothing built");
        return false;
    }
    for (const std::string& name : templates) {
        if (!Templates::Exists(name)) {
            Log::Warn(who + ": no template " + Log::Quote(name) + "; nothing built");
            return false;
        }
    }
    return true;
}

int PieceCount(std::string_view generator, const std::string& owner, float count) {
    if (!(count > 0.0f)) return 0;  // NaN builds nothing, as the loop's test would
    // Tested before the cast, since a float too large for int has no defined conversion.
    if (count > static_cast<float>(kMaxPieces)) {
        Log::Warn(std::string(generator) + " " + Log::Quote(owner) + ": " + std::to_string(kMaxPieces) +
                  " pieces at most; the rest left out");
        return kMaxPieces;
    }
    // Rounds up: 2.5 lets counters 0, 1 and 2 through, so 3 pieces.
    return static_cast<int>(std::ceil(count));
}

Entity* SpawnChoice(const std::vector<std::string>& templates, Transform* parent) {
    const int index = Random::Range(0, static_cast<int>(templates.size()));
    return Spawn(templates[static_cast<std::size_t>(index)], Vector3::zero(), Quaternion::identity(), parent);
}

void WithSeed(std::uint64_t seed, const std::function<void()>& draw) {
    const std::uint64_t lastSeed = Random::Seed();
    const Random::State state = Random::GetState();
    Random::SetSeed(seed);
    draw();
    // Seed first, state second: seeding restarts the sequence, so the reverse order would lose the
    // saved position.
    Random::SetSeed(lastSeed);
    Random::SetState(state);
}

}  // namespace vl::generator
