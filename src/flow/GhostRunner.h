// The ghost of the level's best run: records this run's path at a fixed rate and moves a see-through
// figure along the best one, by the run's clock.
#pragma once

#include <optional>
#include <string>

#include "flow/GhostTrack.h"
#include "flow/Levelmanager.h"
#include "platform/core/Component.h"

namespace vl {

class GhostRunner : public Component {
    VL_COMPONENT(GhostRunner)
public:
    Ref<Levelmanager> hub;  // its player and run clock
    Ref<Entity> figure;     // shown only while there is a best run to follow
    std::string levelName;
    bool hasGhost = false;  // a best run was loaded

    void OnStart() override;
    void OnFrame() override;
    // Ends the recording; a new best keeps it as the level's ghost.
    void EndRun(bool newBest);
    [[nodiscard]] const GhostTrack& recorded() const { return recorded_; }

private:
    std::optional<GhostTrack> best_;
    GhostTrack recorded_;
    bool recording_ = true;
};

}  // namespace vl
