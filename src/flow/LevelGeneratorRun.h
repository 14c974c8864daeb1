// The generated run's seed: proposed fresh on the Levels screen, typeable to replay a run, and kept
// for the run's scene (and its restarts) until another run is started.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace vl {

class GotolvlLoad;
class InputField;

class LevelGeneratorRun : public Component {
    VL_COMPONENT(LevelGeneratorRun)
public:
    static constexpr std::uint32_t kMaxSeed = 999999999;  // nine digits fit the field and read back aloud

    Ref<InputField> seedField;  // shows the proposed seed; what is typed there is played
    Ref<GotolvlLoad> loader;    // loads the run's scene
    int sceneIndex = 0;         // build index of the run's scene

    // A fresh proposal each time the screen holding it opens.
    void OnEnable() override;
    // Plays the seed in the field: a whole number up to kMaxSeed, else (one warning) the proposal.
    void StartRun();

    // The seed of the run being played; empty before any run was started from the menu.
    [[nodiscard]] static std::optional<std::uint32_t> ChosenSeed();
    static void SetChosenSeed(std::optional<std::uint32_t> seed);
    // The seed text as typed, or empty when it is not a whole number from 0 to kMaxSeed.
    [[nodiscard]] static std::optional<std::uint32_t> ParseSeed(std::string_view text);

private:
    std::uint32_t proposed_ = 0;
};

}  // namespace vl
