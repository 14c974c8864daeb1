// The run's heads-up display and its end: a clock while the player runs and, once a finish is reached,
// the finish screen with the time and the level's best time, which is stored when beaten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flow/GhostRunner.h"
#include "flow/LevelFinish.h"
#include "flow/Levelmanager.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace vl {

class RunHud : public Component {
    VL_COMPONENT(RunHud)
public:
    Ref<Levelmanager> hub;  // its run clock
    Ref<Text> timerText;
    Ref<Entity> finishScreen;  // shown at the finish
    Ref<Text> finishTimeText;
    Ref<Text> bestTimeText;
    Ref<GhostRunner> ghost;
    std::string levelName;  // names the stored best time

    bool finished = false;
    float finishTime = 0.0f;  // s on the run clock when the finish was reached
    float bestTime = 0.0f;    // s; 0: none stored before this run
    bool newBest = false;

    void OnStart() override;
    void OnFrame() override;

    // The stored key of a level's best time ("BestTime:" + its name, cut to 64 bytes).
    [[nodiscard]] static std::string BestTimeKey(std::string_view level);
    // "1:02.35" for 62.35 s.
    [[nodiscard]] static std::string FormatTime(float seconds);

private:
    void Finish();

    std::vector<Ref<LevelFinish>> finishes_;
};

}  // namespace vl
