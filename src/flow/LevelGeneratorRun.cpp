/*
 * Carries a seed from the menu to the run's scene. OnEnable draws a proposal and shows it,
 * StartRun settles on the typed value or that proposal, and the result goes into a static that
 * outlives the component. ParseSeed decides what counts as a seed.
 */
#include "flow/LevelGeneratorRun.h"

#include <charconv>

#include "flow/GotolvlLoad.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/InputField.h"

namespace vl {

VL_FIELDS(LevelGeneratorRun, seedField, loader, sceneIndex)
VL_OPERATIONS(LevelGeneratorRun, StartRun)

namespace {

// The one seed a run is built from, like the chosen custom level: set by the menu, read as the run's
// scene is built.
std::optional<std::uint32_t>& Chosen() {
    static std::optional<std::uint32_t> seed;
    return seed;
}

}  // namespace

std::optional<std::uint32_t> LevelGeneratorRun::ChosenSeed() { return Chosen(); }
void LevelGeneratorRun::SetChosenSeed(std::optional<std::uint32_t> seed) { Chosen() = seed; }

std::optional<std::uint32_t> LevelGeneratorRun::ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12a", " 12" and "-1" fail; 4294967296 fails by overflow
    // and 1000000000 by the limit, while "007" gives 7.
    if (text.empty() || ec != std::errc() || stop != end || value > kMaxSeed) return std::nullopt;
    return value;
}

void LevelGeneratorRun::OnEnable() {
    // The upper bound is exclusive, hence the + 1 that lets kMaxSeed itself come up.
    proposed_ = static_cast<std::uint32_t>(Random::Range(0, static_cast<int>(kMaxSeed) + 1));
    if (seedField) seedField->SetTextWithoutNotify(std::to_string(proposed_));
}

void LevelGeneratorRun::StartRun() {
    std::uint32_t seed = proposed_;
    if (seedField) {
        if (const auto typed = ParseSeed(seedField->text)) {
            seed = *typed;
        } else {
            Log::Warn("Generated run: seed " + Log::Quote(seedField->text) +
                      " is not a whole number from 0 to " + std::to_string(kMaxSeed) + "; playing " +
                      std::to_string(proposed_));
            seedField->SetTextWithoutNotify(std::to_string(proposed_));
        }
    }
    // Stored before the load, because the scene reads it while being built.
    SetChosenSeed(seed);
    if (loader)
        loader->LoadLevel(sceneIndex);
    else
        Log::Warn("Generated run: no loader to start the run with");
}

}  // namespace vl
