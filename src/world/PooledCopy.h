// A pooled copy's memory of itself as spawned, and its way back there before each reuse: the working
// state of its behaviours, and for an enemy the local poses and switches of its content, its
// components' enable flags and its bodies' kinematic flags. An enemy copy waits with its content parked
// under its proximity switch, as a fresh enemy far from the player is after its first frame, and its
// content's first ticks run again when the switch next turns it on.
//
// A copy is lent from its hand-out until it is released or switched off. A released copy may stay
// switched on where it is until it is handed out again: a world cleared and filled at once then moves
// its copies instead of taking them out of the physics world and putting them back.
#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "world/PoolObject.h"

namespace vl {

class AmmoBox;
class CheckEnable;
class DetectObstruction;
class EnemyAI;
class EnemyHealth;
class PooledContentWatch;
class Rigidbody;

class PooledCopy : public PoolObject {
    VL_COMPONENT(PooledCopy)
public:
    // Where a stashed copy waits: far below any map, each copy at its own spot of a grid.
    static constexpr float kStashDepth = -1000.0f, kStashSpacing = 4.0f;  // m
    static constexpr int kStashRow = 64;
    [[nodiscard]] static Vector3 StashSpot(int index);

    // Remembers `copy` as it is now and parks it; for a fresh copy, switched off, before its first use.
    // `stashIndex` picks its stash spot: one per copy among those a user keeps.
    static PooledCopy& Prepare(Entity& copy, int stashIndex = 0);

    // Whether `root` stands in the world: switched on and, for a pooled copy, lent out.
    [[nodiscard]] static bool InWorld(const Entity& root);

    [[nodiscard]] bool lent() const { return lent_; }
    // Back in its pool, though still switched on: its operations stop and it may be handed out again.
    void Release();
    // Released and put out of the world at its stash spot, still switched on: it leaves the physics
    // world's scenery as it is, where switching it off and on again would take it out and put it back.
    void Stash();

    void OnBeforeReuse() override;
    void OnObjectReuse() override;
    // Switched off (put away by its user, or its body gone), it is free and keeps no operation waiting:
    // a parked copy costs nothing per frame.
    void OnDisable() override;

private:
    struct Piece {
        Ref<Entity> entity;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool active = true;
    };
    struct Switch {
        Ref<Component> component;
        bool enabled = true;
    };
    struct Body {
        Ref<Rigidbody> body;
        bool kinematic = false;
    };

    void Record();
    void RecordContent(Entity& content);
    void Restore();
    void ForgetWork();
    void Park();
    void CancelWaiting();

    bool lent_ = false;
    Vector3 stashAt_;
    Ref<PooledContentWatch> watch_;  // on the enemy's content: whether it has been on since the last reset
    std::vector<Piece> pieces_;  // the enemy's content first, then everything below it
    std::vector<Switch> switches_;
    std::vector<Body> bodies_;
    std::vector<Ref<Component>> scheduling_;  // components whose types have named operations
    std::vector<Ref<Component>> restarting_;  // first ticks that run again: the enemy's content
    std::vector<Ref<EnemyAI>> behaviours_;
    std::vector<Ref<EnemyHealth>> healths_;
    std::vector<Ref<DetectObstruction>> sensors_;
    Ref<AmmoBox> pickup_;
    struct PickupKind {
        bool ammo = false, money = false, gold = false, placed = false;
        int moneyAmount = 0, goldAmount = 0;
    } pickupKind_;  // as the template made it
    Ref<CheckEnable> proximity_;
};

}  // namespace vl
