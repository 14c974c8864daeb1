// The always-present trigger of the melee hit volumes of one reach: it stays in the physics world while
// the blows' objects below it (each holding AttackColliderDetect) are switched on and off, and hands what
// it touches to those that are live. A volume taken out of the world and put back for every blow would
// cost new physics records each time; one trigger per reach keeps the standing cost of the overlap
// tests to one box however many blows share it.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace vl {

class AttackColliderDetect;

class HitVolumeTrigger : public Component {
    VL_COMPONENT(HitVolumeTrigger)
public:
    ~HitVolumeTrigger() override;

    std::vector<Ref<AttackColliderDetect>> detects;  // the blows' objects below this one

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
};

}  // namespace vl
