#include "content/TraversalTemplates.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/Palette.h"
#include "content/PlayerTemplate.h"
#include "content/SceneBuilding.h"
#include "content/SensorBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/BezierSpline.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/movement/ClimbObject.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/Legs.h"
#include "player/movement/ParkourPlayer.h"
#include "player/movement/Rolling.h"
#include "player/movement/TopRotate.h"
#include "player/movement/Zipline.h"
#include "player/movement/ZiplineCollider.h"

namespace vl::content {

namespace {

using C = ConditionMode;

constexpr const char* kAnchorForwardController = "MonkeyBarAnchorForward";
constexpr const char* kAnchorBackController = "MonkeyBarAnchorBack";
constexpr float kAnchorDrop = 1.1f;  // m from the bars down to the anchor the player hangs from

ClipPtr HandsClip(const char* name, float length, bool loop, TrackProperty property, std::vector<Keyframe> keys,
                  const char* path = "Hands") {
    auto clip = std::make_shared<Clip>(name, length, loop);
    clip->AddTrack(path, property, std::move(keys), Interpolation::Smooth);
    return clip;
}

AnimatorLayer* BaseLayer(AnimatorController& ctl) { return ctl.layers().empty() ? nullptr : &ctl.layers()[0]; }

void AddBool(AnimatorController& ctl, const char* name) {
    if (ctl.FindParameter(name) < 0) ctl.AddParameter(name, ParameterType::Bool);
}

// A state that plays once and returns to `back`.
void OneShot(AnimatorLayer& layer, const char* name, ClipPtr clip, const char* back) {
    if (layer.FindState(name) >= 0) return;
    layer.AddState(name, std::move(clip)).AddTransition(back).ExitTime(1.0f).Duration(0.1f, true);
}

// Re-registers a copy of a registered controller with extra states, so the player template keeps its own.
template <class Fn>
void Extend(const char* name, Fn add) {
    const AnimatorControllerPtr base = AnimatorControllers::Current().Find(name);
    if (!base) return;
    auto copy = std::make_shared<AnimatorController>(*base);
    add(*copy);
    AnimatorControllers::Current().Register(copy);
}

void ExtendPlayerControllers() {
    const auto pos = TrackProperty::Position;
    const auto rot = TrackProperty::Rotation;
    Extend(kArmsControllerName, [&](AnimatorController& ctl) {
        AnimatorLayer* base = BaseLayer(ctl);
        if (base == nullptr) return;
        AddBool(ctl, "IsZipline");
        if (ctl.FindParameter("HardLand") < 0) ctl.AddParameter("HardLand", ParameterType::Trigger);
        const Vector3 rest{0.0f, -0.25f, 0.4f};
        const auto dip = [&](const char* clip, float length, const Vector3& low) {
            return HandsClip(clip, length, false, pos, {{0.0f, rest}, {length * 0.5f, low}, {length, rest}});
        };
        OneShot(*base, "Roll", dip("ArmsRoll", 0.6f, {0.0f, -0.5f, 0.3f}), "Idle");
        OneShot(*base, "RollBackWards", dip("ArmsRollBack", 0.6f, {0.0f, -0.5f, 0.5f}), "Idle");
        // Entered by the controller's own trigger (a heavy landing, for example after a ground slam).
        if (base->FindState("HardLand") < 0) {
            OneShot(*base, "HardLand", dip("ArmsHardLand", 0.5f, {0.0f, -0.55f, 0.35f}), "Idle");
            base->AddAnyStateTransition("HardLand").When(C::If, "HardLand").Duration(0.05f, true);
        }
        OneShot(*base, "Climb", dip("ArmsClimb", 0.8f, {0.0f, 0.2f, 0.5f}), "Idle");
        OneShot(*base, "JumpBoost", dip("ArmsJumpBoost", 0.5f, {0.0f, -0.1f, 0.45f}), "Idle");
        OneShot(*base, "ShortVault", dip("ArmsShortVault", 0.5f, {0.0f, -0.45f, 0.5f}), "Idle");
        OneShot(*base, "Vault", dip("ArmsVault", 0.6f, {0.0f, -0.5f, 0.55f}), "Idle");
        OneShot(*base, "JumpVault", dip("ArmsJumpVault", 0.7f, {0.0f, -0.1f, 0.6f}), "Idle");
        OneShot(*base, "LeftBar", HandsClip("ArmsLeftBar", 0.3f, false, rot, {{0.0f, {}}, {0.15f, {0.0f, 0.0f, 20.0f}}, {0.3f, {}}}), "Idle");
        OneShot(*base, "RightBar", HandsClip("ArmsRightBar", 0.3f, false, rot, {{0.0f, {}}, {0.15f, {0.0f, 0.0f, -20.0f}}, {0.3f, {}}}), "Idle");
    });
    Extend(kLegsControllerName, [&](AnimatorController& ctl) {
        AnimatorLayer* base = BaseLayer(ctl);
        if (base == nullptr) return;
        AddBool(ctl, "MonkeyBarring");
        AddBool(ctl, "IsZipline");
        const char* walk = "Idle/Walk";
        const auto tuck = [&](const char* clip, float length, float angle) {
            return HandsClip(clip, length, false, rot, {{0.0f, {}}, {length * 0.5f, {angle, 0.0f, 0.0f}}, {length, {}}}, "LegL");
        };
        OneShot(*base, "RollLeg", tuck("LegsRoll", 0.6f, -100.0f), walk);
        OneShot(*base, "JumpBoost", tuck("LegsJumpBoost", 0.5f, -50.0f), walk);
        OneShot(*base, "Impact", tuck("LegsImpact", 0.4f, -60.0f), walk);
        OneShot(*base, "VaultLeg", tuck("LegsVault", 0.6f, -80.0f), walk);
        OneShot(*base, "JumpVault", tuck("LegsJumpVault", 0.7f, -90.0f), walk);
        OneShot(*base, "LeftBar", tuck("LegsLeftBar", 0.3f, -30.0f), walk);
        OneShot(*base, "RightBar", tuck("LegsRightBar", 0.3f, -30.0f), walk);
        if (base->FindState("MonkeyBar") < 0) {
            base->AddState("MonkeyBar", tuck("LegsMonkeyBar", 0.8f, -20.0f))
                .AddTransition(walk).When(C::IfNot, "MonkeyBarring").Duration(0.1f, true);
        }
        if (base->FindState("LegFlying") < 0) {
            base->AddState("LegFlying", tuck("LegsFlying", 0.5f, -45.0f))
                .AddTransition(walk).When(C::IfNot, "IsZipline").Duration(0.1f, true);
        }
        // Footsteps: the walk cycle calls the legs' step event twice per stride.
        const int walkState = base->FindState(walk);
        if (walkState >= 0) {
            AnimatorState& state = base->states[static_cast<size_t>(walkState)];
            if (state.clip && state.clip->events().empty()) {
                auto stepped = std::make_shared<Clip>(*state.clip);
                stepped->AddEvent(0.0f, "Step1");
                stepped->AddEvent(stepped->length() * 0.5f, "Step1");
                state.clip = stepped;
            }
        }
    });
}

void RegisterAnchorControllers() {
    const auto ride = [](const char* name, float fromZ, float toZ) {
        auto ctl = std::make_shared<AnimatorController>(name);
        AnimatorLayer& base = ctl->AddLayer("Base");
        const float y = kMonkeyBarsHeight - kAnchorDrop;
        // The first half holds the end, so a start from the middle begins the ride at once.
        auto clip = std::make_shared<Clip>("MonkeyBarRide", kMonkeyBarsRide * 2.0f, false);
        clip->AddTrack("", TrackProperty::Position,
                       {{0.0f, {0.0f, y, fromZ}}, {kMonkeyBarsRide, {0.0f, y, fromZ}}, {kMonkeyBarsRide * 2.0f, {0.0f, y, toZ}}},
                       Interpolation::Linear);
        base.AddState("Idle");
        base.AddState("StartMonkeyBarAnim", clip);
        base.SetDefaultState("Idle");
        AnimatorControllers::Current().Register(ctl);
    };
    ride(kAnchorForwardController, 0.3f, kMonkeyBarsLength - 0.3f);
    ride(kAnchorBackController, kMonkeyBarsLength - 0.3f, 0.3f);
}

// A solid box placed in its parent's space (the shared block builder places one at the scene's root).
Entity& Solid(Entity& parent, const char* name, const Vector3& centre, const Vector3& size, const Color& color,
              const char* tag = "Untagged") {
    Entity& e = AddChild(parent, name, centre);
    e.SetTag(tag);
    e.transform().SetLocalScale(size);
    e.Add<BoxCollider>();
    e.Add<MeshRenderer>(PrimitiveType::Box, color);
    return e;
}

BezierSpline& Spline(Entity& parent, const char* name, const Vector3& localPosition,
                     std::initializer_list<Vector3> points) {
    Entity& e = AddChild(parent, name, localPosition);
    BezierSpline& spline = e.Add<BezierSpline>();
    static constexpr const char* kPointNames[] = {"P0", "P1", "P2", "P3"};
    int i = 0;
    for (const Vector3& p : points) AddChild(e, kPointNames[std::min(i++, 3)], p);
    return spline;
}

// A sensor whose own volume reacts to `tag`, or (tag empty) with a general child volume for any solid.
DetectObstruction& Sensor(Entity& parent, const char* name, const Vector3& localPosition, const Vector3& size,
                          const char* tag = "") {
    return AddSensor(parent, name, localPosition, size, tag, *tag == '\0');
}

const Color kObstacle = palette::kObstacle;

// A visible part with no collider of its own, in the accent of things the player can use.
MeshRenderer& UsablePart(Entity& parent, const char* name, const Vector3& centre, const Vector3& size) {
    Entity& e = AddChild(parent, name, centre);
    e.transform().SetLocalScale(size);
    MeshRenderer& r = e.Add<MeshRenderer>(PrimitiveType::Box, palette::Accent());
    palette::MarkUsable(r);
    return r;
}

void Obstacle(Entity& root, float height) {
    Solid(root, "Block", {0.0f, height * 0.5f, kVaultDepth * 0.5f}, {3.0f, height, kVaultDepth}, kObstacle)
        .Get<MeshRenderer>()
        ->material()
        .SetSurface(Surface::Concrete);
}

void BuildLedge(Entity& root) {
    Solid(root, "Ledge", {0.0f, kLedgeHeight * 0.5f, 3.0f}, {4.0f, kLedgeHeight, 6.0f}, kObstacle)
        .Get<MeshRenderer>()
        ->material()
        .SetSurface(Surface::Concrete);
}

void BuildLadder(Entity& root) {
    ClimbObject& climb = root.Add<ClimbObject>();
    // The slab the sensors find; what the player sees are the rails and rungs laid over it.
    Entity& slab = Solid(root, "Rungs", {0.0f, kLadderHeight * 0.5f, 0.05f}, {0.6f, kLadderHeight, 0.1f}, palette::Accent(), "Ladder");
    slab.Get<MeshRenderer>()->SetEnabled(false);
    Solid(root, "LadderWall", {0.0f, kLadderHeight * 0.5f, 1.1f}, {4.0f, kLadderHeight, 2.0f}, kObstacle)
        .Get<MeshRenderer>()
        ->material()
        .SetSurface(Surface::Concrete);
    LayLadderRungs(root, kLadderHeight);
    // The player's centre hangs half a metre out from the rungs, facing them.
    climb.StartObject = AddChild(root, "Hold", {0.0f, 1.0f, -0.5f});
}

void BuildJumpPad(Entity& root) {
    palette::MarkUsable(*Solid(root, "Pad", {0.0f, 0.05f, 0.0f}, {2.0f, 0.1f, 2.0f}, palette::Accent(), "JumpPad").Get<MeshRenderer>());
}

void BuildSideBar(Entity& root) {
    // The sensor names the pole, so the spline hangs under it; the pole itself is unscaled for that.
    Entity& pole = AddChild(root, "Pole", {0.0f, 1.1f, 0.0f});
    pole.SetTag("SideBar");
    pole.Add<BoxCollider>().size = {0.15f, 2.2f, 0.15f};
    Entity& mesh = AddChild(pole, "PoleMesh", Vector3::zero());
    // Drawn thicker than it holds, so it reads from 20 m away.
    mesh.transform().SetLocalScale({0.22f, 2.2f, 0.22f});
    palette::MarkUsable(mesh.Add<MeshRenderer>(PrimitiveType::Box, palette::Accent()));
    // Swings out around the pole from 2 m before it to 2 m past it; the player keeps its own height.
    Spline(pole, "BarSpline", {0.0f, -1.1f, 0.0f},
           {{-1.0f, 1.0f, -2.0f}, {-1.4f, 1.0f, -1.0f}, {-1.4f, 1.0f, 1.0f}, {-1.4f, 1.0f, 2.0f}});
}

void BuildMonkeyBars(Entity& root) {
    ClimbObject& climb = root.Add<ClimbObject>();
    Entity& bars = Solid(root, "Bars", {0.0f, kMonkeyBarsHeight + 0.05f, kMonkeyBarsLength * 0.5f},
                         {0.8f, 0.1f, kMonkeyBarsLength}, palette::Accent(), "MonkeyBar");
    bars.SetLayer(kMonkeyBarsLayer);
    palette::MarkUsable(*bars.Get<MeshRenderer>());
    const float y = kMonkeyBarsHeight - kAnchorDrop;
    Entity& first = AddChild(root, "Anchor1", {0.0f, y, 0.3f});
    Animator& a1 = first.Add<Animator>();
    a1.SetController(kAnchorForwardController);
    a1.SetEnabled(false);
    Entity& second = AddChild(root, "Anchor2", {0.0f, y, kMonkeyBarsLength - 0.3f});
    second.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    Animator& a2 = second.Add<Animator>();
    a2.SetController(kAnchorBackController);
    a2.SetEnabled(false);
    climb.StartObject = first;
    climb.StartObject2 = second;
    climb.ObjPosReference = AddChild(root, "End1", {0.0f, kMonkeyBarsHeight, 0.0f});
    climb.ObjPosReference2 = AddChild(root, "End2", {0.0f, kMonkeyBarsHeight, kMonkeyBarsLength});
}

// The root is the rope's start at the rider's centre height; the rope runs along +z and drops.
void BuildZipline(Entity& root) {
    Zipline& rope = root.Add<Zipline>();
    const Vector3 endPoint{0.0f, -kZiplineDrop, kZiplineLength};
    Entity& start = AddChild(root, "Start", Vector3::zero());
    start.transform().SetLocalRotation(Quaternion::LookRotation(endPoint));
    Entity& end = AddChild(root, "End", endPoint);
    rope.start = start;
    rope.end = end;
    // A whole number of segments: a part-segment past the end would catch a rider flying off it again.
    rope.segmentdistance = endPoint.magnitude() / std::round(endPoint.magnitude() / kZiplineSegment);
    rope.ColliderPrefab = kZiplineSegmentTemplate;
    rope.cube = kZiplinePoleTemplate;
    // Poles on the rope's left, out of the way of a rider who bears right off its end.
    rope.StartPos = AddChild(root, "StartPos", {-0.9f, 1.4f, 0.0f});
    rope.EndPos = AddChild(root, "EndPos", endPoint + Vector3(-0.9f, 1.4f, 0.0f));
    Spline(root, "ZiplineSpline", Vector3::zero(),
           {Vector3::zero(), endPoint / 3.0f, endPoint * (2.0f / 3.0f), endPoint});
    // The rope drawn a metre above the rider's centre, where the hands hold it.
    Entity& line = AddChild(root, "Rope", endPoint * 0.5f + Vector3(0.0f, 1.0f, 0.0f));
    line.transform().SetLocalRotation(Quaternion::LookRotation(endPoint));
    line.transform().SetLocalScale({0.12f, 0.12f, endPoint.magnitude()});
    palette::MarkUsable(line.Add<MeshRenderer>(PrimitiveType::Box, palette::Accent()));
}

void BuildZiplineSegment(Entity& root) {
    root.Add<ZiplineCollider>();
    AddTriggerBox(root, {1.2f, 2.4f, kZiplineSegment});
}

void BuildZiplinePole(Entity& root) {
    root.Add<BoxCollider>();
    palette::MarkUsable(root.Add<MeshRenderer>(PrimitiveType::Box, palette::Accent()));
}

// Three footfalls, synthesized once: a soft thud under a short scuff, each a little different.
const std::vector<AudioClipPtr>& FootstepClips() {
    static const std::vector<AudioClipPtr> clips = [] {
        std::vector<AudioClipPtr> out;
        const float thuds[] = {70.0f, 82.0f, 95.0f};
        for (int i = 0; i < 3; ++i) {
            SynthBuffer step = AudioSynth::Tone(Waveform::Sine, thuds[i], 0.12f, 1.0f);
            AudioSynth::ApplyDecay(step, 0.025f);
            SynthBuffer scuff = AudioSynth::Noise(0.08f, 0.5f, 101u + static_cast<unsigned>(i));
            AudioSynth::LowPass(scuff, 1200.0f + 300.0f * static_cast<float>(i));
            AudioSynth::ApplyDecay(scuff, 0.02f);
            AudioSynth::MixInto(step, scuff, 0.6f, 0.005f);
            AudioSynth::Normalize(step, 0.6f);
            out.push_back(AudioSynth::ToClip("Footstep" + std::to_string(i + 1), step));
        }
        return out;
    }();
    return clips;
}

}  // namespace

void LayLadderRungs(Entity& ladder, float height) {
    if (Transform* old = ladder.transform().Find("RungParts")) ladder.scene().DestroyNow(old->entity());
    if (!(height > 0.0f)) return;
    Entity& parts = AddChild(ladder, "RungParts", Vector3::zero());
    constexpr float kRungSpacing = 0.3f;
    UsablePart(parts, "RailLeft", {-0.28f, height * 0.5f, 0.03f}, {0.06f, height, 0.06f});
    UsablePart(parts, "RailRight", {0.28f, height * 0.5f, 0.03f}, {0.06f, height, 0.06f});
    const int rungs = static_cast<int>(height / kRungSpacing);
    for (int i = 1; i <= rungs; ++i)
        UsablePart(parts, "Rung", {0.0f, static_cast<float>(i) * kRungSpacing - 0.1f, 0.0f}, {0.56f, 0.05f, 0.05f});
}

void AddTraversalRig(Entity& root) {
    Transform* armsT = root.transform().Find("Arms");
    Transform* legsT = root.transform().Find("LegsPivot/Legs/LegsModel");
    if (armsT == nullptr || legsT == nullptr) return;
    Entity& arms = armsT->entity();
    Entity& legsModel = legsT->entity();
    Animator* armsAnim = arms.Get<Animator>();
    Animator* legsAnim = legsModel.Get<Animator>();
    ParkourPlayer* parkour = arms.Get<ParkourPlayer>();
    if (parkour == nullptr) return;
    ParkourPlayer& p = *parkour;
    if (legsAnim != nullptr) p.leganim = *legsAnim;

    // Paths relative to where the player stands (its centre 1 m above the feet), +z ahead.
    p.VaultSpline = Spline(root, "VaultSpline", Vector3::zero(),
                           {{0.0f, 0.0f, 0.0f}, {0.0f, 1.8f, 0.8f}, {0.0f, 1.6f, 2.2f}, {0.0f, 0.05f, 2.8f}});
    p.VaultSpline2 = Spline(root, "VaultSpline2", Vector3::zero(),
                            {{0.0f, 0.0f, 0.0f}, {0.0f, 2.8f, 1.2f}, {0.0f, 2.4f, 3.0f}, {0.0f, 0.05f, 3.8f}});
    p.VaultSpline3 = Spline(root, "VaultSpline3", Vector3::zero(),
                            {{0.0f, 0.0f, 0.0f}, {0.0f, 3.6f, 1.6f}, {0.0f, 3.2f, 3.6f}, {0.0f, 0.05f, 4.8f}});
    p.ClimbSpline = Spline(root, "ClimbSpline", Vector3::zero(),
                           {{0.0f, 0.0f, 0.0f}, {0.0f, 2.5f, 0.0f}, {0.0f, 2.6f, 0.8f}, {0.0f, 2.3f, 1.8f}});
    p.JumppadSpline = Spline(root, "JumppadSpline", Vector3::zero(),
                             {{0.0f, 0.0f, 0.0f}, {0.0f, 6.0f, 2.5f}, {0.0f, 6.0f, 7.5f}, {0.0f, 1.5f, 10.0f}});
    p.travelTimevault = 0.5f;
    p.travelTimevault2 = 0.7f;
    p.travelTimevault3 = 0.8f;
    p.travelTimeclimb = 0.8f;
    p.travelTimeJumpPad = 1.2f;

    // The sensor ring; heights are from the feet (1 m below the centre). Each obstacle height fills its own
    // pair: the low one Mid but not Checkmid, the medium one Mid2 (reaching further) but not Checkmid2, the
    // high one Mid3 (further still) but not Checkmid3; a 2.2 m ledge fills Top but not TopAfter.
    p.Mid = Sensor(root, "Mid", {0.0f, -0.4f, 0.75f}, {0.4f, 0.3f, 0.5f});
    p.Checkmid = Sensor(root, "Checkmid", {0.0f, 0.05f, 0.75f}, {0.4f, 0.4f, 0.5f});
    p.Mid2 = Sensor(root, "Mid2", {0.0f, 0.1f, 1.5f}, {0.4f, 0.3f, 0.8f});
    p.Checkmid2 = Sensor(root, "Checkmid2", {0.0f, 0.55f, 1.5f}, {0.4f, 0.3f, 0.8f});
    p.Mid3 = Sensor(root, "Mid3", {0.0f, 0.55f, 2.25f}, {0.4f, 0.2f, 0.7f});
    p.Checkmid3 = Sensor(root, "Checkmid3", {0.0f, 1.1f, 2.25f}, {0.4f, 0.3f, 0.7f});
    p.Top = Sensor(root, "Top", {0.0f, 1.0f, 0.75f}, {0.4f, 0.3f, 0.5f});
    p.TopAfter = Sensor(root, "TopAfter", {0.0f, 1.6f, 0.75f}, {0.4f, 0.6f, 0.5f});
    p.TopLadder = Sensor(root, "TopLadder", {0.0f, 0.95f, 0.55f}, {0.4f, 0.2f, 0.5f}, "Ladder");
    p.LadderDetect = Sensor(root, "LadderDetect", {0.0f, 0.2f, 0.55f}, {0.4f, 0.6f, 0.5f}, "Ladder");
    p.JumpPad = Sensor(root, "JumpPadDetect", {0.0f, -1.0f, 0.0f}, {0.6f, 0.3f, 0.6f}, "JumpPad");
    p.DetectBar = Sensor(root, "DetectBar", {0.0f, 0.0f, 0.5f}, {2.6f, 0.6f, 1.2f}, "SideBar");
    p.MonkeyBarDetect = Sensor(root, "MonkeyBarDetect", {0.0f, 1.5f, 0.3f}, {0.8f, 0.8f, 1.2f}, "MonkeyBar");
    p.MonkeyBarDetect->entity().SetLayer(kMonkeyBarGripLayer);
    p.ForwardDetect = Sensor(root, "ForwardDetect", {0.0f, 0.2f, 0.9f}, {0.5f, 0.6f, 0.4f});

    Rolling& rolling = root.Add<Rolling>();
    if (armsAnim != nullptr) rolling.anim = *armsAnim;
    if (legsAnim != nullptr) rolling.legs = *legsAnim;
    Legs& legs = legsModel.Add<Legs>();
    AudioSource& steps = AddChild(legsModel, "Footsteps", Vector3(0.0f, -0.9f, 0.0f)).Add<AudioSource>();
    steps.SetVolume(0.5f);
    legs._AudioSourceFootstep = steps;
    legs.footstep = FootstepClips();
    legs.pitchvariance = 0.1f;
    if (Transform* topT = root.transform().Find("Arms/TopRotate")) {
        TopRotate& top = topT->entity().Add<TopRotate>();
        top.TopShake = AddChild(topT->entity(), "HandsShake", Vector3::zero());
    }
}

void RegisterTraversalTemplates(Engine& engine) {
    ExtendPlayerControllers();
    RegisterAnchorControllers();
    TemplateRegistry& t = engine.templates();
    t.Register(kVaultLowTemplate, [](Entity& root) { Obstacle(root, kVaultLowHeight); });
    t.Register(kVaultMediumTemplate, [](Entity& root) { Obstacle(root, kVaultMediumHeight); });
    t.Register(kVaultHighTemplate, [](Entity& root) { Obstacle(root, kVaultHighHeight); });
    t.Register(kClimbLedgeTemplate, BuildLedge);
    t.Register(kLadderTemplate, BuildLadder);
    t.Register(kJumpPadTemplate, BuildJumpPad);
    t.Register(kSideBarTemplate, BuildSideBar);
    t.Register(kMonkeyBarsTemplate, BuildMonkeyBars);
    t.Register(kZiplineTemplate, BuildZipline);
    t.Register(kZiplineSegmentTemplate, BuildZiplineSegment);
    t.Register(kZiplinePoleTemplate, BuildZiplinePole);
}

}  // namespace vl::content
