// A zipline rope: at load it lays trigger segments along the rope and plants a pole under each end; a
// touched segment hands the player to ParkourPlayer, which rides it; this keeps the ride's start, ground
// contact and jump-off rules.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"

namespace vl {

class BezierSpline;
class ParkourPlayer;
class Rigidbody;
class RigidbodyFirstPersonController;

class Zipline : public Component {
    VL_COMPONENT(Zipline)
public:
    Ref<Entity> start;  // rope start; its forward points along the rope; scene
    Ref<Entity> end;    // rope end; scene
    float segmentdistance = 3.0f;  // m between trigger segments; scene
    std::string ColliderPrefab;    // template of a segment (carries a ZiplineCollider); scene
    std::string cube;              // template of an end pole; scene
    Ref<Entity> StartPos;  // the start pole is planted below this; scene
    Ref<Entity> EndPos;    // the end pole is planted below this; scene
    LayerMask wall = LayerMask::Everything();  // layers a pole may stand on; scene
    float distance = 0.0f;  // m from start to end, set on the first tick
    bool Attached = false;
    bool StartZipline = false;
    bool canzipline = false;
    bool CanZipline = false;
    float timer = 0.0f;  // s of refusal after a jump-off
    float currentprogress = 0.0f;
    float magnitude = 0.0f;  // m/s at attach time
    Vector3 direction;       // unit velocity at attach time

    // More segments than this means a broken segment distance; the rope is laid with none.
    static constexpr int kMaxSegments = 4096;

    void OnStart() override;
    void OnFrame() override;

    [[nodiscard]] BezierSpline* ZiplineSpline() const { return spline_.Get(); }

private:
    void BuildSegments();
    void PlantPole(const Entity* above);

    Ref<Entity> player_;
    Ref<ParkourPlayer> parkour_;
    Ref<RigidbodyFirstPersonController> c_;
    Ref<Rigidbody> rb_;
    Ref<BezierSpline> spline_;
};

}  // namespace vl
