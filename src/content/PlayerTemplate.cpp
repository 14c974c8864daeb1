#include "content/PlayerTemplate.h"

#include <memory>
#include <vector>

#include "content/PhysicsLayers.h"
#include "content/PlayerCombatRig.h"
#include "content/PlayerMeleeRig.h"
#include "content/SceneBuilding.h"
#include "content/SecondaryRig.h"
#include "content/SensorBuilding.h"
#include "content/TraversalTemplates.h"
#include "effects/AnimReference.h"
#include "flow/CamPrefs.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpeedLines.h"
#include "player/movement/CameraFeel.h"
#include "player/movement/ComfortSettings.h"
#include "player/movement/DetectObsChild.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/FollowTarget.h"
#include "player/movement/MovementSounds.h"
#include "player/movement/ParkourPlayer.h"
#include "player/movement/Player.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/SimpleMouseRotator.h"
#include "player/movement/Sliding.h"
#include "player/movement/WDragRotation.h"
#include "player/movement/Wallrun.h"

namespace vl::content {

namespace {

using P = ParameterType;
using C = ConditionMode;

std::shared_ptr<Clip> NewClip(const char* name, float length, bool loop, const char* path, TrackProperty property,
                              std::vector<Keyframe> keys) {
    auto clip = std::make_shared<Clip>(name, length, loop);
    clip->AddTrack(path, property, std::move(keys), Interpolation::Smooth);
    return clip;
}

ClipPtr MakeClip(const char* name, float length, bool loop, const char* path, TrackProperty property,
                 std::vector<Keyframe> keys) {
    return NewClip(name, length, loop, path, property, std::move(keys));
}

// The arms' clips carry the spare magazine's hooks: it shows in the left hand through the middle of
// a reload, and every other state puts it away as it starts, however the reload was cut short.
ClipPtr ArmsClip(const char* name, float length, bool loop, const char* path, TrackProperty property,
                 std::vector<Keyframe> keys) {
    auto clip = NewClip(name, length, loop, path, property, std::move(keys));
    if (std::string_view(name) == "ArmsReload") {
        clip->AddEvent(0.15f, "ActiveObject1");
        clip->AddEvent(0.85f, "Disablebject1");
    } else {
        clip->AddEvent(0.0f, "Disablebject1");
    }
    return clip;
}

// Hands: idle sway, run bob, jump lift, dash tilts, wall-run lean, slide drop.
void RegisterArmsController() {
    auto ctl = std::make_shared<AnimatorController>(kArmsControllerName);
    for (const char* f : {"Run", "IdleState"}) ctl->AddParameter(f, P::Float);
    for (const char* b : {"Sprint", "isRun", "IsWallL", "IsWallR", "Slide", "Jump", "Reloading"})
        ctl->AddParameter(b, P::Bool);
    AnimatorLayer& base = ctl->AddLayer("Base");
    const auto pos = TrackProperty::Position;
    const auto rot = TrackProperty::Rotation;
    base.AddState(
        "Idle",
        ArmsClip("ArmsIdle", 2.0f, true, "Hands", pos,
                 {{0.0f, {0.0f, -0.25f, 0.4f}}, {1.0f, {0.0f, -0.27f, 0.4f}}, {2.0f, {0.0f, -0.25f, 0.4f}}}));
    base.AddState("Run", ArmsClip("ArmsRun", 0.6f, true, "Hands", pos,
                                  {{0.0f, {0.0f, -0.25f, 0.4f}},
                                   {0.3f, {0.0f, -0.32f, 0.38f}},
                                   {0.6f, {0.0f, -0.25f, 0.4f}}}));
    base.AddState(
        "Handsjump",
        ArmsClip("ArmsJump", 0.5f, false, "Hands", pos,
                 {{0.0f, {0.0f, -0.25f, 0.4f}}, {0.2f, {0.0f, -0.1f, 0.45f}}, {0.5f, {0.0f, -0.25f, 0.4f}}}));
    base.AddState(
        "DashLeft",
        ArmsClip("ArmsDashLeft", 0.4f, false, "Hands", rot,
                 {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.15f, {0.0f, 0.0f, 25.0f}}, {0.4f, {0.0f, 0.0f, 0.0f}}}));
    base.AddState(
        "DashRight",
        ArmsClip("ArmsDashRight", 0.4f, false, "Hands", rot,
                 {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.15f, {0.0f, 0.0f, -25.0f}}, {0.4f, {0.0f, 0.0f, 0.0f}}}));
    base.AddState("WallRunLeft", ArmsClip("ArmsWallL", 0.5f, true, "Hands", rot,
                                          {{0.0f, {0.0f, 0.0f, -12.0f}}, {0.5f, {0.0f, 0.0f, -12.0f}}}));
    base.AddState("WallRunRight", ArmsClip("ArmsWallR", 0.5f, true, "Hands", rot,
                                           {{0.0f, {0.0f, 0.0f, 12.0f}}, {0.5f, {0.0f, 0.0f, 12.0f}}}));
    base.AddState("Slide", ArmsClip("ArmsSlide", 0.5f, true, "Hands", pos,
                                    {{0.0f, {0.0f, -0.15f, 0.5f}}, {0.5f, {0.0f, -0.15f, 0.5f}}}));
    // The gun comes up from below the view when it is drawn, and dips and tilts while it reloads.
    base.AddState("DrawPistol", ArmsClip("ArmsDraw", 0.3f, false, "Hands", pos,
                                         {{0.0f, {0.0f, -0.5f, 0.4f}}, {0.3f, {0.0f, -0.25f, 0.4f}}}));
    base.AddState("Reload", ArmsClip("ArmsReload", 1.0f, true, "Hands", rot,
                                     {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.3f, {25.0f, 0.0f, 30.0f}},
                                      {0.7f, {25.0f, 0.0f, 30.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}}));
    base.SetDefaultState("Idle");
    auto& find = base.states;
    const auto state = [&](const char* n) -> AnimatorState& {
        return find[static_cast<size_t>(base.FindState(n))];
    };
    state("Idle").AddTransition("Run").When(C::If, "isRun").Duration(0.15f, true);
    state("Run").AddTransition("Idle").When(C::IfNot, "isRun").Duration(0.15f, true);
    state("Reload").AddTransition("Idle").When(C::IfNot, "Reloading").Duration(0.1f, true);
    for (const char* oneShot : {"Handsjump", "DashLeft", "DashRight", "DrawPistol"})
        state(oneShot).AddTransition("Idle").ExitTime(1.0f).Duration(0.1f, true);
    base.AddAnyStateTransition("WallRunLeft").When(C::If, "IsWallL").Duration(0.1f, true);
    base.AddAnyStateTransition("WallRunRight").When(C::If, "IsWallR").Duration(0.1f, true);
    base.AddAnyStateTransition("Slide").When(C::If, "Slide").Duration(0.1f, true);
    state("WallRunLeft").AddTransition("Idle").When(C::IfNot, "IsWallL").Duration(0.15f, true);
    state("WallRunRight").AddTransition("Idle").When(C::IfNot, "IsWallR").Duration(0.15f, true);
    state("Slide").AddTransition("Idle").When(C::IfNot, "Slide").Duration(0.15f, true);
    AnimatorControllers::Current().Register(ctl);
}

// Legs: the walk state the slide tests by name ("Idle/Walk"), air tuck, crouch, turn, slide and dashes.
void RegisterLegsController() {
    auto ctl = std::make_shared<AnimatorController>(kLegsControllerName);
    for (const char* f : {"Run", "Turn", "Vertical"}) ctl->AddParameter(f, P::Float);
    for (const char* b : {"IsJump", "IsCrouch", "IsTurn", "IsSliding"}) ctl->AddParameter(b, P::Bool);
    AnimatorLayer& base = ctl->AddLayer("Base");
    const auto rot = TrackProperty::Rotation;
    base.AddState(
        "Idle/Walk",
        MakeClip("LegsWalk", 0.6f, true, "LegL", rot,
                 {{0.0f, {-20.0f, 0.0f, 0.0f}}, {0.3f, {20.0f, 0.0f, 0.0f}}, {0.6f, {-20.0f, 0.0f, 0.0f}}}));
    base.AddState("Jump", MakeClip("LegsJump", 0.5f, true, "LegL", rot,
                                   {{0.0f, {-40.0f, 0.0f, 0.0f}}, {0.5f, {-40.0f, 0.0f, 0.0f}}}));
    base.AddState("Crouch", MakeClip("LegsCrouch", 0.5f, true, "LegR", rot,
                                     {{0.0f, {-60.0f, 0.0f, 0.0f}}, {0.5f, {-60.0f, 0.0f, 0.0f}}}));
    base.AddState(
        "Turn",
        MakeClip("LegsTurn", 0.5f, true, "LegR", rot,
                 {{0.0f, {0.0f, -10.0f, 0.0f}}, {0.25f, {0.0f, 10.0f, 0.0f}}, {0.5f, {0.0f, -10.0f, 0.0f}}}));
    base.AddState("Slide", MakeClip("LegsSlide", 0.5f, true, "LegL", rot,
                                    {{0.0f, {-80.0f, 0.0f, 0.0f}}, {0.5f, {-80.0f, 0.0f, 0.0f}}}));
    base.AddState("SlideKick", MakeClip("LegsSlideKick", 0.6f, false, "LegR", rot,
                                        {{0.0f, {-80.0f, 0.0f, 0.0f}},
                                         {0.3f, {-100.0f, 0.0f, 0.0f}},
                                         {0.6f, {-80.0f, 0.0f, 0.0f}}}));
    base.AddState("DashLeft", MakeClip("LegsDashLeft", 0.4f, false, "LegL", rot,
                                       {{0.0f, {0.0f, 0.0f, 30.0f}}, {0.4f, {0.0f, 0.0f, 0.0f}}}));
    base.AddState("DashRight", MakeClip("LegsDashRight", 0.4f, false, "LegR", rot,
                                        {{0.0f, {0.0f, 0.0f, -30.0f}}, {0.4f, {0.0f, 0.0f, 0.0f}}}));
    base.SetDefaultState("Idle/Walk");
    const auto state = [&](const char* n) -> AnimatorState& {
        return base.states[static_cast<size_t>(base.FindState(n))];
    };
    base.AddAnyStateTransition("Slide").When(C::If, "IsSliding").Duration(0.1f, true);
    state("Slide").AddTransition("Idle/Walk").When(C::IfNot, "IsSliding").Duration(0.15f, true);
    state("SlideKick").AddTransition("Slide").ExitTime(1.0f).Duration(0.1f, true);
    state("Idle/Walk").AddTransition("Jump").When(C::If, "IsJump").Duration(0.1f, true);
    state("Jump").AddTransition("Idle/Walk").When(C::IfNot, "IsJump").Duration(0.1f, true);
    state("Jump").AddTransition("Crouch").When(C::If, "IsCrouch").Duration(0.1f, true);
    state("Crouch").AddTransition("Jump").When(C::IfNot, "IsCrouch").Duration(0.1f, true);
    state("Idle/Walk").AddTransition("Turn").When(C::If, "IsTurn").Duration(0.1f, true);
    state("Turn").AddTransition("Idle/Walk").When(C::IfNot, "IsTurn").Duration(0.1f, true);
    for (const char* dash : {"DashLeft", "DashRight"})
        state(dash).AddTransition("Jump").ExitTime(1.0f).Duration(0.1f, true);
    AnimatorControllers::Current().Register(ctl);
}

// Camera rig: drops the eye from 1.6 m to 0.7 m over the feet while crouched, below a 1 m bar.
void RegisterCameraController() {
    auto ctl = std::make_shared<AnimatorController>(kCameraControllerName);
    ctl->AddParameter("IsCrouch", P::Bool);
    AnimatorLayer& base = ctl->AddLayer("Base");
    const auto pos = TrackProperty::Position;
    base.AddState("Stand", MakeClip("EyeStand", 0.2f, true, "", pos,
                                    {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.2f, {0.0f, 0.0f, 0.0f}}}));
    base.AddState("Crouch", MakeClip("EyeCrouch", 0.2f, true, "", pos,
                                     {{0.0f, {0.0f, -0.9f, 0.0f}}, {0.2f, {0.0f, -0.9f, 0.0f}}}));
    base.SetDefaultState("Stand");
    base.states[0].AddTransition("Crouch").When(C::If, "IsCrouch").Duration(0.1f, true);
    base.states[1].AddTransition("Stand").When(C::IfNot, "IsCrouch").Duration(0.1f, true);
    AnimatorControllers::Current().Register(ctl);
}

// Second wall-run controller (tagged "Wallrunanim"): tilts the view towards the wall side.
void RegisterWallrunController() {
    auto ctl = std::make_shared<AnimatorController>(kWallrunControllerName);
    ctl->AddParameter("IsWallL", P::Bool);
    ctl->AddParameter("IsWallR", P::Bool);
    AnimatorLayer& base = ctl->AddLayer("Base");
    const auto rot = TrackProperty::Rotation;
    base.AddState("None", MakeClip("TiltNone", 0.2f, true, "", rot,
                                   {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.2f, {0.0f, 0.0f, 0.0f}}}));
    base.AddState("WallL", MakeClip("TiltLeft", 0.2f, true, "", rot,
                                    {{0.0f, {0.0f, 0.0f, 10.0f}}, {0.2f, {0.0f, 0.0f, 10.0f}}}));
    base.AddState("WallR", MakeClip("TiltRight", 0.2f, true, "", rot,
                                    {{0.0f, {0.0f, 0.0f, -10.0f}}, {0.2f, {0.0f, 0.0f, -10.0f}}}));
    base.SetDefaultState("None");
    base.AddAnyStateTransition("WallL").When(C::If, "IsWallL").Duration(0.15f, true);
    base.AddAnyStateTransition("WallR").When(C::If, "IsWallR").Duration(0.15f, true);
    base.states[1].AddTransition("None").When(C::IfNot, "IsWallL").Duration(0.2f, true);
    base.states[2].AddTransition("None").When(C::IfNot, "IsWallR").Duration(0.2f, true);
    AnimatorControllers::Current().Register(ctl);
}

struct MovementClips {
    AudioClipPtr jump, dash, wallrun, slide;
};

// The movement sounds, synthesized once and shared by every player.
const MovementClips& Clips() {
    static const MovementClips clips = [] {
        MovementClips m;
        // Jump: a short rising push with a puff of air off the feet.
        SynthBuffer jump = AudioSynth::Sweep(Waveform::Sine, 160.0f, 420.0f, 0.16f, 0.8f);
        AudioSynth::ApplyEnvelope(jump, {0.005f, 0.05f, 0.5f, 0.09f});
        SynthBuffer puff = AudioSynth::Noise(0.1f, 0.6f, 11);
        AudioSynth::LowPass(puff, 1500.0f);
        AudioSynth::ApplyDecay(puff, 0.03f);
        AudioSynth::MixInto(jump, puff, 0.7f);
        AudioSynth::Normalize(jump, 0.8f);
        m.jump = AudioSynth::ToClip("Jump", jump);

        // "Dash": a swell of rushing air with a falling whistle inside it.
        SynthBuffer dash = AudioSynth::Noise(0.35f, 1.0f, 23);
        AudioSynth::LowPass(dash, 2500.0f);
        SynthBuffer whistle = AudioSynth::Sweep(Waveform::Saw, 900.0f, 250.0f, 0.3f, 0.25f);
        AudioSynth::LowPass(whistle, 1800.0f);
        AudioSynth::MixInto(dash, whistle, 0.6f, 0.02f);
        AudioSynth::ApplyEnvelope(dash, {0.06f, 0.1f, 0.6f, 0.2f});
        AudioSynth::Normalize(dash, 0.85f);
        m.dash = AudioSynth::ToClip("Dash", dash);

        // Wall run, looped: two quick soft footfalls on the wall over a steady scrape, 0.36 s a cycle.
        constexpr float kStride = 0.18f;
        SynthBuffer wallrun = AudioSynth::Noise(2.0f * kStride, 0.25f, 37);
        AudioSynth::LowPass(wallrun, 900.0f);
        SynthBuffer step = AudioSynth::Tone(Waveform::Sine, 85.0f, 0.08f, 1.0f);
        AudioSynth::ApplyDecay(step, 0.02f);
        AudioSynth::MixInto(wallrun, step, 0.9f, 0.0f);
        AudioSynth::MixInto(wallrun, step, 0.9f, kStride);
        AudioSynth::Normalize(wallrun, 0.7f);
        m.wallrun = AudioSynth::ToClip("Wallrun", wallrun);

        // Slide, looped: a low rumble of cloth on the floor.
        SynthBuffer slide = AudioSynth::Noise(1.0f, 1.0f, 41);
        AudioSynth::LowPass(slide, 500.0f);
        AudioSynth::LowPass(slide, 500.0f);
        AudioSynth::Normalize(slide, 0.6f);
        m.slide = AudioSynth::ToClip("Slide", slide);
        return m;
    }();
    return clips;
}

}  // namespace

namespace {

void Primitive(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& localPosition,
               const Vector3& scale, const Color& color) {
    AddPrimitive(parent, name, mesh, localPosition, scale, color, false);
}

// One first-person arm: a sleeved forearm, a bare wrist, a flat palm angled slightly inward, four
// fingers bent over a knuckle row and a thumb on the inner side, so it reads as a hand at a glance.
const Color kSleeve{0.2f, 0.25f, 0.35f, 1.0f};

void AddArm(Entity& hands, const char* side, float sign) {
    const Color cuff{0.12f, 0.14f, 0.2f, 1.0f};
    const Color skin{0.85f, 0.65f, 0.5f, 1.0f};
    const Color knuckle{0.78f, 0.58f, 0.45f, 1.0f};
    const std::string name = std::string("Arm") + side;
    // The forearm stops short of the view so the hand in front of it is what the eye meets.
    Primitive(hands, name.c_str(), PrimitiveType::Box, Vector3(0.2f * sign, 0.0f, 0.17f), Vector3(0.075f, 0.075f, 0.26f),
              kSleeve);
    Primitive(hands, (name + "Cuff").c_str(), PrimitiveType::Box, Vector3(0.2f * sign, 0.0f, 0.305f),
              Vector3(0.085f, 0.085f, 0.03f), cuff);
    Entity& hand = AddChild(hands, (std::string("Hand") + side).c_str(), Vector3(0.19f * sign, 0.01f, 0.33f));
    hand.transform().SetLocalRotation(Quaternion::Euler(-8.0f, -15.0f * sign, 25.0f * sign));
    hand.transform().SetLocalScale(Vector3::one() * 1.7f);
    Primitive(hand, "Wrist", PrimitiveType::Capsule, Vector3(0.0f, 0.0f, 0.01f), Vector3(0.06f, 0.03f, 0.06f), skin);
    Primitive(hand, "Palm", PrimitiveType::Box, Vector3(0.0f, 0.0f, 0.06f), Vector3(0.085f, 0.03f, 0.09f), skin);
    Primitive(hand, "Knuckles", PrimitiveType::Box, Vector3(0.0f, 0.005f, 0.105f), Vector3(0.088f, 0.032f, 0.02f),
              knuckle);
    for (int f = 0; f < 4; ++f) {
        const float x = (-0.03f + 0.02f * static_cast<float>(f)) * sign;
        const float length = f == 0 || f == 3 ? 0.04f : 0.05f;  // the little and index fingers are shorter
        Entity& finger = AddChild(hand, (std::string("Finger") + std::to_string(f + 1)).c_str(), Vector3(x, 0.0f, 0.115f));
        finger.transform().SetLocalRotation(Quaternion::Euler(35.0f, 0.0f, 0.0f));  // curled over the grip
        Primitive(finger, "Bone", PrimitiveType::Box, Vector3(0.0f, 0.0f, length * 0.5f),
                  Vector3(0.017f, 0.02f, length), skin);
    }
    Entity& thumb = AddChild(hand, "Thumb", Vector3(-0.045f * sign, -0.005f, 0.05f));
    thumb.transform().SetLocalRotation(Quaternion::Euler(0.0f, -40.0f * sign, 0.0f));
    Primitive(thumb, "Bone", PrimitiveType::Box, Vector3(0.0f, 0.0f, 0.025f), Vector3(0.02f, 0.022f, 0.05f), skin);
}

template <class Sensor>
void PutOnSensorLayer(Entity& root) {
    std::vector<Sensor*> sensors;
    root.GetAllInChildren<Sensor>(sensors, true);
    for (Sensor* sensor : sensors)  // a sensor given a layer of its own (the bar grip) keeps it
        if (sensor->entity().layer() == 0) sensor->entity().SetLayer(kPlayerSensorLayer);
}

void PutSensorsOnTheirLayer(Entity& root) {
    PutOnSensorLayer<DetectObstruction>(root);
    PutOnSensorLayer<DetectObsChild>(root);
}

void BuildPlayer(Entity& root) {
    root.SetTag("Player");
    root.SetLayer(kPlayerLayer);
    // Body: mass 10 (3 during a wall run, set by the wall run), rotation frozen so only the look turns it.
    Rigidbody& rb = root.Add<Rigidbody>();
    rb.mass = Wallrun::kNormalMass;
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    rb.interpolation = RigidbodyInterpolation::Interpolate;  // drawn smoothly at any display rate
    CapsuleCollider& capsule = root.Add<CapsuleCollider>();
    capsule.height = Sliding::kStandingHeight;
    capsule.radius = 0.4f;
    capsule.material.dynamicFriction = 0.0f;
    capsule.material.staticFriction = 0.0f;

    RigidbodyFirstPersonController& c = root.Add<RigidbodyFirstPersonController>();
    // Ground drive: against drag 5 on the ground, 75 gives a top speed of about a tenth of the multiplier
    // in m/s: 5 m/s at the starting 50, 10 m/s at 100. A run from standing passes the slide threshold
    // (8 m/s) after about 0.8 s and 10 m/s after 3 s: running builds speed.
    c.speednormal = 75.0f;
    // 3% of the remaining gap per frame: from the 10 an airborne stretch leaves to 90 in about 1.2 s, so
    // every landing is followed by a felt build-up, but the 30 m between the course's gaps is enough.
    c.accelerationSpeed = 0.3f;
    c.speedmultiplier = 50.0f;
    // Air steering of about 3 m/s^2 at full stick, against air drag 0.5: enough to carry a jump, not to fly.
    c.AirmovementSpeed = 1500.0f;
    // Sideways steering while sliding: about 2 m/s^2, a lane change during a slide.
    c.SlideSideSpeed = 1000.0f;
    // 30 N s on 10 kg is a 0.4 m hop under 9.81 m/s^2 gravity; 70 gives about 7 m/s, a 1.2 m jump with
    // the 0.2 s jump drag, enough to reach the wall-run sensors from the ground.
    c.movementSettings.JumpForce = 70.0f;

    Wallrun& wallrun = root.Add<Wallrun>();
    // Run speed is 10..15 m/s, so a 12 m gap takes at most 1.2 s; a 7 m/s kick clears the wall without
    // launching the player out of the course (50 m/s would throw it tens of metres up).
    wallrun.Walljumpupforce = 7.0f;
    wallrun.walljumpforwardforce = 10.0f;

    // View: body yaw on the root, the secondary free-look view, the shake pivot, then the pitching camera.
    Entity& look = AddChild(root, "LookRotator", Vector3(0.0f, 0.6f, 0.0f));
    SimpleMouseRotator& rotator = look.Add<SimpleMouseRotator>();
    rotator.autoZeroHorizontalOnMobile = false;
    rotator.autoZeroVerticalOnMobile = false;
    Entity& shakePivot = AddChild(look, "CameraShake", Vector3::zero());
    shakePivot.Add<CameraShaker>();
    shakePivot.SetTag("Wallrunanim");
    shakePivot.Add<Animator>().SetController(kWallrunControllerName);
    Entity& camera = AddChild(shakePivot, "MainCamera", Vector3::zero());
    camera.SetTag("MainCamera");
    camera.Add<Animator>().SetController(kCameraControllerName);
    camera.Add<AudioListener>();
    // The drawn view rides on the game camera with the body's feel on top, within the comfort settings;
    // the game camera itself (aiming, the wall jump, traces) never sees it.
    Entity& view = AddChild(camera, "View", Vector3::zero());
    view.SetTag("MainCamera");
    view.Add<Camera>().fieldOfView = static_cast<float>(ComfortSettings::kDefaultFov);
    // The player's graphics choices: bloom from the options screen, aspect from the stored screen size.
    view.Add<Bloom>();
    view.Add<CamPrefs>();
    view.Add<CameraFeel>();
    Entity& speedLines = AddChild(camera, "SpeedLines", Vector3(0.0f, 0.0f, 1.0f));
    speedLines.Add<SpeedLines>();
    c.cam = camera;
    wallrun.cam = camera;

    // Arms: the traversal component sits next to the arms controller; the arms follow the view.
    Entity& arms = AddChild(root, "Arms", Vector3(0.0f, 0.6f, 0.0f));
    arms.SetTag("PlayerArms");
    Animator& armsAnim = arms.Add<Animator>();
    armsAnim.SetController(kArmsControllerName);
    ParkourPlayer& parkour = arms.Add<ParkourPlayer>();
    parkour.SecondaryCam = rotator;
    FollowTarget& follow = arms.Add<FollowTarget>();
    follow.rotationfollow = camera;
    follow.NormalParent = root;
    follow.secondarycamera = look;
    Entity& hands = AddChild(arms, "Hands", Vector3(0.0f, -0.25f, 0.4f));
    hands.Add<WDragRotation>();
    AddArm(hands, "L", -1.0f);
    AddArm(hands, "R", 1.0f);
    Entity& spareMagazine = AddPrimitive(hands, "SpareMagazine", PrimitiveType::Box, Vector3(-0.16f, 0.04f, 0.4f),
                                         Vector3(0.03f, 0.1f, 0.05f), {0.2f, 0.2f, 0.22f, 1.0f}, false);
    spareMagazine.SetActive(false);
    arms.Add<AnimReference>().object1 = spareMagazine;
    Entity& top = AddChild(arms, "TopRotate", Vector3::zero());
    top.SetTag("Toprotate");

    // Body animation drives both rigs and owns the jump button.
    Entity& bodyAnim = AddChild(root, "Body", Vector3::zero());
    Player& player = bodyAnim.Add<Player>();
    player.PlayerAnim = armsAnim;
    player.SpeedDivide = 8.0f;          // a 8 m/s run is walk value 1
    player.SpeedDivideSideways = 4.0f;  // strafing tops out near 4 m/s
    player.CanDodge = true;

    // Movement sounds: flat (heard the same wherever the camera turns), their pitch following the time
    // scale through the body animation.
    Entity& sounds = AddChild(root, "Sounds", Vector3::zero());
    MovementSounds& movementSounds = sounds.Add<MovementSounds>();
    const auto source = [&](const char* name, const AudioClipPtr& clip, float volume) -> AudioSource& {
        AudioSource& s = AddChild(sounds, name, Vector3::zero()).Add<AudioSource>();
        s.SetClip(clip);
        s.SetVolume(volume);
        player._AudioSource.emplace_back(s);
        return s;
    };
    const MovementClips& clips = Clips();
    movementSounds.jumpSound = source("JumpSound", clips.jump, 0.7f);
    movementSounds.dashSound = source("DashSound", clips.dash, 0.9f);
    movementSounds.wallrunSound = source("WallrunSound", clips.wallrun, 0.6f);
    movementSounds.slideSound = source("SlideSound", clips.slide, 0.6f);

    // Legs: the pivot whose height follows the crouch keeps the feet on the floor while the capsule shrinks.
    Entity& legsPivot = AddChild(root, "LegsPivot", Vector3(0.0f, 0.6f, 0.0f));
    Entity& legsObject = AddChild(legsPivot, "Legs", Vector3(0.0f, -0.6f, 0.0f));
    Sliding& sliding = legsObject.Add<Sliding>();
    Entity& legsModel = AddChild(legsObject, "LegsModel", Vector3::zero());
    Animator& legsAnim = legsModel.Add<Animator>();
    legsAnim.SetController(kLegsControllerName);
    const Color trousers{0.15f, 0.15f, 0.18f, 1.0f};
    Entity& legL = AddChild(legsModel, "LegL", Vector3(-0.15f, 0.0f, 0.0f));
    Primitive(legL, "Thigh", PrimitiveType::Box, Vector3(0.0f, -0.45f, 0.0f), Vector3(0.16f, 0.9f, 0.16f),
              trousers);
    Entity& legR = AddChild(legsModel, "LegR", Vector3(0.15f, 0.0f, 0.0f));
    Primitive(legR, "Thigh", PrimitiveType::Box, Vector3(0.0f, -0.45f, 0.0f), Vector3(0.16f, 0.9f, 0.16f),
              trousers);
    Primitive(legsModel, "Torso", PrimitiveType::Capsule, Vector3(0.0f, 0.45f, -0.1f),
              Vector3(0.45f, 0.45f, 0.3f), kSleeve);
    player.legs = legsAnim;
    parkour.legsrenderer = legsModel;
    sliding.anim = armsAnim;
    sliding.camAnims = camera.Get<Animator>();
    sliding.parentOBJ = legsPivot;
    // 0.9 m leaves 0.1 m under a 1 m bar; the capsule shrinks about its centre and the body settles.
    sliding.crouchHeight = 0.9f;
    // Crouching in the air tucks the legs; a small lift (about 1 m/s^2) makes the tuck feel lighter.
    sliding.AirCrouchUpForce = 600.0f;

    // Sensors, in metres from the root (the capsule's centre, 1 m above the feet; radius 0.4). Walls
    // carry the tag "Wall". The foot sensors reach just below the soles.
    c.DetectGround = AddSensor(root, "DetectGround", Vector3(0.0f, -1.05f, 0.0f), Vector3(0.5f, 0.2f, 0.5f));
    c.DetectGroundSlide =
        AddSensor(root, "DetectGroundSlide", Vector3(0.0f, -1.2f, 0.0f), Vector3(0.5f, 0.5f, 0.5f));
    // The dash wants the ground within about 4 m below: high enough for a jump or a wall run, not a fall.
    AddSensor(root, Player::kParachuteSensorName, Vector3(0.0f, -3.0f, 0.0f), Vector3(0.4f, 3.8f, 0.4f));
    // Wall sensors, nested so a run can hold: the start volume reaches 0.6 m past the capsule's side, the
    // stop volume 0.8 m (the run presses the body against the wall, so both keep reporting along it), the
    // pull volume from 0.2 m out to 1.8 m, drawing a player who jumps near a wall onto it.
    wallrun.LeftObs =
        AddSensor(root, "LeftObs", Vector3(-0.7f, 0.0f, 0.0f), Vector3(0.6f, 1.2f, 0.6f), "Wall", false);
    wallrun.RightObs =
        AddSensor(root, "RightObs", Vector3(0.7f, 0.0f, 0.0f), Vector3(0.6f, 1.2f, 0.6f), "Wall", false);
    wallrun.LeftObsPre =
        AddSensor(root, "LeftObsPre", Vector3(-1.4f, 0.0f, 0.0f), Vector3(1.6f, 1.2f, 0.8f), "Wall", false);
    wallrun.RightObsPre =
        AddSensor(root, "RightObsPre", Vector3(1.4f, 0.0f, 0.0f), Vector3(1.6f, 1.2f, 0.8f), "Wall", false);
    wallrun.LeftObsStop =
        AddSensor(root, "LeftObsStop", Vector3(-0.8f, 0.0f, 0.0f), Vector3(0.8f, 1.6f, 1.2f), "Wall", false);
    wallrun.RightObsStop =
        AddSensor(root, "RightObsStop", Vector3(0.8f, 0.0f, 0.0f), Vector3(0.8f, 1.6f, 1.2f), "Wall", false);
    // Ground within 0.6 m below the soles ends a run once the run has left the ground behind: a run taken
    // from the floor climbs clear of it, and one that sinks towards the floor lands.
    wallrun.WallrunFinish =
        AddSensor(root, "WallrunFinish", Vector3(0.0f, -1.3f, 0.0f), Vector3(0.3f, 0.6f, 0.3f));
    wallrun.Player = armsAnim;
    // Above a crouched head up to the standing head (0.9 to 2.05 m over the feet): a 1 m bar keeps the
    // player crouched, open sky lets it stand.
    sliding.TopDetect = AddSensor(root, "TopDetect", Vector3(0.0f, 0.475f, 0.0f), Vector3(0.5f, 1.15f, 0.5f));
    // Knee-high ahead (0.25 to 0.55 m over the feet): a wall or a box ends the slide, a bar above does not.
    sliding.stopslide = AddSensor(root, "stopslide", Vector3(0.0f, -0.6f, 0.7f), Vector3(0.4f, 0.3f, 0.3f));
    // Ankle-high ahead: the floor rising in front keeps the legs model up.
    sliding.slopedetect = AddSensor(root, "slopedetect", Vector3(0.0f, -0.9f, 0.9f), Vector3(0.3f, 0.1f, 0.3f));

    AddTraversalRig(root);
    AddCombatRig(root, bodyAnim, hands, camera);
    AddMeleeRig(root);
    PutSensorsOnTheirLayer(root);
}

}  // namespace

void RegisterPlayerTemplate(Engine& engine) {
    RegisterArmsController();
    RegisterLegsController();
    RegisterCameraController();
    RegisterWallrunController();
    engine.templates().Register(kPlayerTemplateName, BuildPlayer);
    RegisterTraversalTemplates(engine);
    ExtendMeleeControllers();
    ExtendSecondaryControllers();
}

}  // namespace vl::content
