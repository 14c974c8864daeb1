// A melee hit volume's blow: what the volume touches while this object is active takes the blow's
// damage and push, each collider once and each enemy one hit per blow, however many of its colliders the
// volume meets. The touches come from the volume's own trigger (on this object or, as the player's
// volumes have it, on the parent through HitVolumeTrigger).
#pragma once

#include <array>

#include "platform/core/Component.h"

namespace vl {

class EnemyDamageEntry;
class SecondaryWeapons;

class AttackColliderDetect : public Component {
    VL_COMPONENT(AttackColliderDetect)
public:
    ~AttackColliderDetect() override;

    static constexpr int kMaxHitsPerBlow = 32;  // enemies one blow can damage

    float Damage = 20.0f;        // per touched enemy; scene
    float knockback = 10.0f;     // m/s given to a touched ragdoll piece, away from the player; scene
    float knockbackMain = 5.0f;  // m/s given to a touched enemy body; scene
    Ref<SecondaryWeapons> sw;    // found among the parents at the first tick

    [[nodiscard]] int HitsThisBlow() const { return hitCount_; }

    void OnStart() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    [[nodiscard]] bool AlreadyHit(const EnemyDamageEntry& enemy) const;
    void Push(Collider& other, float speed) const;
    void Touch(Collider& other);

    std::array<Ref<Collider>, kMaxHitsPerBlow> touched_{};
    int touchedCount_ = 0;

    std::array<Ref<EnemyDamageEntry>, kMaxHitsPerBlow> hits_{};
    int hitCount_ = 0;
};

}  // namespace vl
