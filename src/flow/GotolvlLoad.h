// The scene loader: plays its "Load" transition, then changes scene half a second (game time) later.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace vl {

class GotolvlLoad : public Component {
    VL_COMPONENT(GotolvlLoad)
public:
    static constexpr float kLoadDelay = 0.5f;  // s of game time between the transition and the load

    void OnStart() override;

    void LoadLevel(int sceneindex);
    // Official-level buttons all lead to the play scene; their level number is not used.
    void StartOfficialLevel(int index);

private:
    Routine LoadAfterDelay(int sceneindex);

    Ref<Animator> anim;
};

}  // namespace vl
