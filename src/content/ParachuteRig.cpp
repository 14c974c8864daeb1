/*
 * Builds the canopy from primitives under one scaled entity, so a single scale track can fold and
 * spread the whole rig. The controller is registered first, because the animator picks it up by
 * name; the panels, dome and cords follow, and the animator and its entity are then handed to the
 * player's vitals. The rig ends up inactive and at zero scale.
 */
#include "content/ParachuteRig.h"

#include <cmath>
#include <memory>

#include "content/SceneBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/anim/Clip.h"
#include "platform/core/Entity.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "player/combat/NewPlayer.h"

namespace vl::content {

namespace {

constexpr float kCanopyHeight = 3.4f;  // m above the player's centre
const Vector3 kCanopySize{4.2f, 1.1f, 3.2f};
const Color kPanelA{0.9f, 0.35f, 0.12f};
const Color kPanelB{0.95f, 0.9f, 0.82f};
const Color kCord{0.2f, 0.2f, 0.22f};
constexpr float kTranslucence = 0.45f;  // sunlight through the fabric: the underside reads in its colours
const Vector3 kFolded{0.05f, 0.05f, 0.05f};
const Vector3 kSpread{1.0f, 1.0f, 1.0f};

// The track finds its target by the name "Canopy", so that child of the animator's entity must
// keep its name. Scaling works about the canopy's origin at the player's centre: at 0.05 the top
// panel sits 3.4 x 0.05 = 0.17 m up, so the canopy rises as it spreads.
ClipPtr CanopyClip(const char* name, float length, std::vector<Keyframe> keys, bool loop = false) {
    auto clip = std::make_shared<Clip>(name, length, loop);
    clip->AddTrack("Canopy", TrackProperty::Scale, std::move(keys), Interpolation::Smooth);
    return clip;
}

// Closed: folded away. Open: it blooms in half a second and holds, breathing a little. Close: it
// collapses and folds away, back to Closed.
void RegisterController() {
    // The registry keeps one controller under this name, so building another player reuses it.
    if (AnimatorControllers::Current().Find(kParachuteControllerName) != nullptr) return;
    using C = ConditionMode;
    auto ctl = std::make_shared<AnimatorController>(kParachuteControllerName);
    ctl->AddParameter("Open", ParameterType::Bool);
    AnimatorLayer& base = ctl->AddLayer("Base");
    base.AddState("Closed", CanopyClip("ParachuteClosed", 0.1f, {{0.0f, Vector3::zero()}}, true));
    base.AddState("Open", CanopyClip("ParachuteOpen", 0.5f,
                                     {{0.0f, kFolded}, {0.35f, {1.05f, 0.9f, 1.05f}}, {0.5f, kSpread}}))
        .AddTransition("Held")
        .ExitTime(1.0f);
    base.AddState("Held", CanopyClip("ParachuteHeld", 1.6f,
                                     {{0.0f, kSpread}, {0.8f, {1.02f, 0.97f, 1.02f}}, {1.6f, kSpread}}, true));
    base.AddState("Close", CanopyClip("ParachuteClose", 0.35f, {{0.0f, kSpread}, {0.3f, {0.6f, 0.1f, 0.6f}},
                                                               {0.35f, Vector3::zero()}}))
        .AddTransition("Closed")
        .ExitTime(1.0f);
    // The indices follow the order of the AddState calls: 1 is Open and 2 is Held. A state
    // inserted before them would move these transitions. Having both lets the canopy close during
    // the bloom as well as after it.
    base.states[1].AddTransition("Close").When(C::IfNot, "Open");
    base.states[2].AddTransition("Close").When(C::IfNot, "Open");
    base.SetDefaultState("Closed");
    AnimatorControllers::Current().Register(ctl);
}

void Glow(Entity& part) {
    if (MeshRenderer* r = part.Get<MeshRenderer>()) r->material().SetEmission(kTranslucence);
}

// A cord from `from` to `to`, both in the canopy's space: a thin box along the line between them.
void Cord(Entity& canopy, const Vector3& from, const Vector3& to) {
    // The ends must differ, since the direction is divided by the length. The box is long in y, so
    // turning up onto the direction lays it along the line, centred on the midpoint.
    const Vector3 d = to - from;
    const float length = d.magnitude();
    const Quaternion along = Quaternion::FromToRotation(Vector3::up(), d / length);
    Entity& cord = AddPrimitive(canopy, "Cord", PrimitiveType::Box, (from + to) * 0.5f, {0.012f, length, 0.012f}, kCord);
    cord.transform().SetLocalRotation(along);
}

}  // namespace

void AddParachute(Entity& root, NewPlayer& vitals) {
    RegisterController();
    Entity& pack = AddChild(root, "Parachute", Vector3::zero());
    Entity& canopy = AddChild(pack, "Canopy", Vector3::zero());
    // Matches the Closed clip, so nothing shows before the animator first runs.
    canopy.transform().SetLocalScale(Vector3::zero());
    // The dome: striped panels of two colours, seen from below as its inside when looking up.
    constexpr int kPanels = 7;
    for (int i = 0; i < kPanels; ++i) {
        // Panels are centred on x = 0 and 0.6 m apart. For i = 0, x is -1.8 and edge 0.86, so the
        // panel drops 0.44 m, narrows to about 2.38 m in z and tilts about 21 degrees. The extra
        // 0.02 m of width makes neighbours overlap.
        const float x = (static_cast<float>(i) - (kPanels - 1) * 0.5f) * (kCanopySize.x / kPanels);
        const float edge = std::abs(x) / (kCanopySize.x * 0.5f);
        const float drop = edge * edge * 0.6f;  // the dome falls away towards its ends
        Entity& panel = AddPrimitive(canopy, "Panel", PrimitiveType::Box, {x, kCanopyHeight - drop, 0.0f},
                     {kCanopySize.x / kPanels + 0.02f, 0.08f, kCanopySize.z * (1.0f - 0.3f * edge)},
                     i % 2 == 0 ? kPanelA : kPanelB, true, {0.0f, 0.0f, -Mathf::Sign(x) * edge * 25.0f});
        Glow(panel);
    }
    Entity& dome = AddPrimitive(canopy, "Dome", PrimitiveType::Sphere, {0.0f, kCanopyHeight + 0.05f, 0.0f},
                 {kCanopySize.x * 0.9f, kCanopySize.y * 0.6f, kCanopySize.z * 0.9f}, kPanelA);
    Glow(dome);
    const float halfX = kCanopySize.x * 0.45f;
    const float halfZ = kCanopySize.z * 0.4f;
    // Four cords run from the canopy's corners, 2.8 m up, to points 0.3 m either side of the
    // player's centre line.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            Cord(canopy, {sx * halfX, kCanopyHeight - 0.6f, sz * halfZ}, {sx * 0.3f, 0.1f, sz * 0.12f - 0.15f});
    Animator& anim = pack.Add<Animator>();
    anim.SetController(kParachuteControllerName);
    vitals.parachute = anim;
    vitals.parachuteGFX = pack;
    pack.SetActive(false);
}

}  // namespace vl::content
