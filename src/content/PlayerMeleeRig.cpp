#include "content/PlayerMeleeRig.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ControllerExtension.h"
#include "content/PlayerTemplate.h"
#include "content/SceneBuilding.h"
#include "content/SensorBuilding.h"
#include "content/Sounds.h"
#include "audio/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/AttackColliderDetect.h"
#include "player/combat/HitVolumeTrigger.h"
#include "player/combat/MeleeInput.h"
#include "player/combat/PlayerAttack.h"
#include "player/combat/Referemce.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Sliding.h"
#include "player/movement/Wallrun.h"

namespace vl::content {

namespace {

// A hook a clip fires and the time into the clip it fires at, in seconds.
struct Blow {
    const char* hook;
    float at;
};

ClipPtr BlowClip(const char* name, float length, const char* path, TrackProperty property,
                 std::vector<Keyframe> keys, const char* startHook = nullptr, float start = 0.0f,
                 const char* endHook = nullptr, float end = 0.0f) {
    auto clip = std::make_shared<Clip>(name, length, false);
    clip->AddTrack(path, property, std::move(keys), Interpolation::Smooth);
    if (startHook != nullptr) clip->AddEvent(start, startHook);
    if (endHook != nullptr) clip->AddEvent(end, endHook);
    return clip;
}

AudioClipPtr Lazy(const char* name, float seconds, std::function<SynthBuffer()> make) {
    return AudioSynth::LazyClip(name, seconds, AudioSynth::kDefaultRate, std::move(make));
}

// A swing: a band of air rushing past, rising (a fist) or falling (a leg).
AudioClipPtr Whoosh(const char* name, float seconds, float cutoff, float fromHz, float toHz, unsigned seed) {
    return Lazy(name, seconds, [=] {
        SynthBuffer air = AudioSynth::Noise(seconds, 1.0f, seed);
        AudioSynth::LowPass(air, cutoff);
        SynthBuffer tone = AudioSynth::Sweep(Waveform::Sine, fromHz, toHz, seconds, 0.3f);
        AudioSynth::MixInto(air, tone, 0.5f);
        AudioSynth::ApplyEnvelope(air, {seconds * 0.25f, seconds * 0.2f, 0.5f, seconds * 0.5f});
        AudioSynth::Normalize(air, 0.8f);
        return air;
    });
}

struct MeleeClips {
    AudioClipPtr punch1, punch2, kick1, kick2;
};

const MeleeClips& Clips() {
    static const MeleeClips clips = [] {
        MeleeClips m;
        m.punch1 = Whoosh("Punch1", 0.18f, 2600.0f, 300.0f, 700.0f, 301);
        m.punch2 = Whoosh("Punch2", 0.2f, 2200.0f, 260.0f, 640.0f, 302);
        m.kick1 = Whoosh("Kick1", 0.28f, 1400.0f, 420.0f, 160.0f, 303);
        m.kick2 = Whoosh("Kick2", 0.3f, 1200.0f, 380.0f, 140.0f, 304);
        return m;
    }();
    return clips;
}

// The always-present trigger box of one reach under `parent`, `reach` metres deep from just ahead of
// the eye; the blows that share it hang below it.
HitVolumeTrigger& Reach(Entity& parent, const char* name, float reach, float height, float width, float drop) {
    constexpr float kNear = 0.2f;  // m ahead of the eye where a volume begins
    const float depth = reach - kNear;
    Entity& trigger = AddChild(parent, name, Vector3(0.0f, -drop, kNear + depth * 0.5f));
    AddTriggerBox(trigger, Vector3(width, height, depth));
    return trigger.Add<HitVolumeTrigger>();
}

// A blow's object: inactive until a blow switches it on; while on, what its reach touches takes `damage`.
Ref<Entity> BlowObject(HitVolumeTrigger& reach, const char* name, float damage, SecondaryWeapons* hands) {
    Entity& e = AddChild(reach.entity(), name, Vector3::zero());
    AttackColliderDetect& detect = e.Add<AttackColliderDetect>();
    detect.Damage = damage;
    detect.knockback = 8.0f;
    detect.knockbackMain = 4.0f;
    if (hands != nullptr) detect.sw = *hands;  // pushes point away from the hands
    reach.detects.emplace_back(detect);
    e.SetActive(false);
    return Ref<Entity>(e);
}

}  // namespace

void ExtendMeleeControllers() {
    const auto pos = TrackProperty::Position;
    const auto rot = TrackProperty::Rotation;
    Extend(kArmsControllerName, [&](AnimatorLayer& base) {
        const Vector3 rest{0.0f, -0.25f, 0.4f};
        // Each punch throws one arm (sleeve, cuff and hand together) forward to the middle of the view and
        // back; it lands a tenth of a second in.
        const auto punch = [&](const char* name, const char* side, float sign) {
            auto clip = std::make_shared<Clip>(name, 0.4f, false);
            const Vector3 reach{0.13f * sign, 0.05f, 0.42f};
            const struct {
                const char* part;
                Vector3 rest;
            } parts[] = {{"ArmL", {-0.2f, 0.0f, 0.17f}}, {"ArmLCuff", {-0.2f, 0.0f, 0.305f}}, {"HandL", {-0.19f, 0.01f, 0.33f}}};
            for (const auto& part : parts) {
                std::string path = std::string("Hands/") + part.part;
                path.replace(path.find('L', 6), 1, side);
                const Vector3 rest{part.rest.x * sign, part.rest.y, part.rest.z};
                clip->AddTrack(path, pos, {{0.0f, rest}, {0.1f, rest + reach}, {0.4f, rest}}, Interpolation::Smooth);
            }
            // The gun rides in the right hand: it goes with that fist.
            if (side[0] == 'R') {
                const Vector3 gun{0.19f, 0.07f, 0.42f};
                clip->AddTrack("Hands/Guns", pos, {{0.0f, gun}, {0.1f, gun + reach}, {0.4f, gun}}, Interpolation::Smooth);
            }
            clip->AddEvent(0.08f, "StartPunch");
            clip->AddEvent(0.22f, "AfterPunch");
            return ClipPtr(clip);
        };
        OneShot(base, "Punch1", punch("ArmsPunch1", "L", 1.0f), "Idle");
        OneShot(base, "Punch2", punch("ArmsPunch2", "R", -1.0f), "Idle");
        // The kicks drop the hands out of the way of the leg.
        const auto duck = [&](const char* name, float length, const Vector3& low) {
            return BlowClip(name, length, "Hands", pos, {{0.0f, rest}, {length * 0.3f, low}, {length, rest}});
        };
        OneShot(base, "KickCam", duck("ArmsKick", 0.5f, {0.0f, -0.45f, 0.3f}), "Idle");
        OneShot(base, "SlideKick", duck("ArmsSlideKick", 0.6f, {0.0f, -0.2f, 0.55f}), "Idle");
        OneShot(base, "TraversalKickLCam", duck("ArmsAirKickL", 0.5f, {0.15f, -0.4f, 0.3f}), "Idle");
        OneShot(base, "TraversalKickRCam", duck("ArmsAirKickR", 0.5f, {-0.15f, -0.4f, 0.3f}), "Idle");
        // A bash drives one forearm across the front, elbow first; it lands a tenth of a second in.
        const auto bash = [&](const char* name, const char* hook, const char* endHook, float sign) {
            return BlowClip(name, 0.45f, "Hands", pos,
                            {{0.0f, rest}, {0.1f, rest + Vector3(-0.16f * sign, 0.04f, 0.22f)}, {0.45f, rest}}, hook,
                            0.1f, endHook, 0.28f);
        };
        OneShot(base, "BashLeft", bash("ArmsBashLeft", "BashLeft", "EndBashLeft", 1.0f), "Idle");
        OneShot(base, "BashRight", bash("ArmsBashRight", "BashRight", "EndBashRight", -1.0f), "Idle");
        // A disarm: both hands go out to the gun, twist it free and bring it back; the last hook lets the
        // player move again.
        const auto disarm = [&](const char* name) {
            return BlowClip(name, 0.9f, "Hands", pos,
                            {{0.0f, rest}, {0.2f, rest + Vector3(0.0f, 0.06f, 0.35f)},
                             {0.45f, rest + Vector3(0.08f, -0.04f, 0.25f)}, {0.9f, rest}},
                            "afterdisarmplayer", 0.85f);
        };
        for (const char* state : {"DisarmPistol", "DisarmShotgun", "DisarmSMG", "DisarmMGplayer", "Disarmsniperplayer"})
            OneShot(base, state, disarm((std::string("Arms") + state).c_str()), "Idle");
        // The dash power-up's reach forward.
        OneShot(base, "Dash", duck("ArmsDash", 0.5f, {0.0f, -0.1f, 0.7f}), "Idle");
    });
    Extend(kLegsControllerName, [&](AnimatorLayer& base) {
        const char* walk = "Idle/Walk";
        // A leg swung up to the front (negative x is forward): it lands at the start hook and is
        // withdrawn at the end hook.
        const auto kick = [&](const char* name, const char* leg, float length, float angle, const Blow& start,
                              const Blow& end) {
            return BlowClip(name, length, leg, rot,
                            {{0.0f, {}}, {start.at, {angle, 0.0f, 0.0f}}, {end.at, {angle, 0.0f, 0.0f}}, {length, {}}},
                            start.hook, start.at, end.hook, end.at);
        };
        OneShot(base, "Kick", kick("LegsKick", "LegR", 0.5f, -95.0f, {"StartKick", 0.12f}, {"Endkick", 0.32f}), walk);
        OneShot(base, "KickL", kick("LegsKickL", "LegR", 0.45f, -100.0f, {"StartKickL", 0.08f}, {"EndkickL", 0.3f}),
                walk);
        OneShot(base, "KickR", kick("LegsKickR", "LegL", 0.45f, -100.0f, {"StartKickR", 0.08f}, {"EndkickR", 0.3f}),
                walk);
        OneShot(base, "KickLT", kick("LegsKickLT", "LegL", 0.5f, -85.0f, {"StartKickLT", 0.1f}, {"EndkickLT", 0.32f}),
                walk);
        OneShot(base, "KickRT", kick("LegsKickRT", "LegR", 0.5f, -85.0f, {"StartKickRT", 0.1f}, {"EndkickRT", 0.32f}),
                walk);
        // The slide kick keeps its place in the slide; its clip now lands the blow.
        OneShot(base, "SlideKick",
                kick("LegsSlideKick", "LegR", 0.6f, -100.0f, {"StartSlideKick", 0.06f}, {"EndSlidekick", 0.36f}),
                "Slide");
    });
}

void AddMeleeRig(Entity& root) {
    Transform* armsT = root.transform().Find("Arms");
    Transform* cameraT = root.transform().Find("LookRotator/CameraShake/MainCamera");
    Transform* legsT = root.transform().Find("LegsPivot/Legs/LegsModel");
    Transform* pivotT = root.transform().Find("LegsPivot");
    Transform* soundsT = root.transform().Find("Sounds");
    if (armsT == nullptr || cameraT == nullptr || legsT == nullptr || pivotT == nullptr || soundsT == nullptr) return;
    Entity& arms = armsT->entity();
    Entity& camera = cameraT->entity();
    // The volumes turn with the view but not with its shake, which would throw them off their targets.
    Entity& reach = AddChild(cameraT->parent()->parent()->entity(), "MeleeReach", Vector3::zero());

    // On the arms, next to the body controller whose clips call its hooks.
    PlayerAttack& attack = arms.Add<PlayerAttack>();
    attack.rbfps = root.Get<RigidbodyFirstPersonController>();
    attack.rb = root.Get<Rigidbody>();
    attack.wallrun = root.Get<Wallrun>();
    attack.slide = root.GetInChildren<Sliding>(true);
    attack.cam = camera;
    attack.PlayerAnim = arms.Get<Animator>();
    attack.legs = legsT->entity().Get<Animator>();
    attack.legstransform = pivotT->entity();
    AudioSource& source = AddChild(soundsT->entity(), "MeleeSound", Vector3::zero()).Add<AudioSource>();
    source.SetVolume(0.8f);
    attack.audiosource = source;
    const MeleeClips& clips = Clips();
    attack.Punch1 = clips.punch1;
    attack.Punch2 = clips.punch2;
    attack.Kick1 = clips.kick1;
    attack.Kick2 = clips.kick2;
    SoundManager& abilitySounds = AddChild(soundsT->entity(), "AbilitySounds", Vector3::zero()).Add<SoundManager>();
    abilitySounds.mixerGroup = MixerGroup::Create("Effects");
    abilitySounds.sounds = AbilitySoundEntries();
    attack.Soundmanager = abilitySounds;
    // A full pool in 10 s from empty: a blink every 5 s, a crash every 10 s.
    attack.StaminaIncreaseRate = 10.0f;
    attack.currentStamina = 100.0f;
    // Against the blink's drag of 5 this carries the player about 6 m in its half second.
    attack.BlinkBoost = 30.0f;

    SecondaryWeapons* hands = root.GetInChildren<SecondaryWeapons>(true);
    // Two reaches from just ahead of the eye: fists and bashes to 1.5 m at chest height, every kick to
    // 2 m from the knees to the head.
    HitVolumeTrigger& fists = Reach(reach, "PunchReach", kPunchReach, 0.8f, 0.8f, 0.1f);
    HitVolumeTrigger& feet = Reach(reach, "KickReach", kKickReach, 1.6f, 1.0f, 0.5f);
    attack.punchcollider = BlowObject(fists, "PunchHit", 25.0f, hands);
    attack.BashLeftCollider = BlowObject(fists, "BashLeftHit", 30.0f, hands);
    attack.BashRightCollider = BlowObject(fists, "BashRightHit", 30.0f, hands);
    attack.kickcollider = BlowObject(feet, "KickHit", 40.0f, hands);
    attack.kickLcollider = BlowObject(feet, "WallKickLHit", 50.0f, hands);
    attack.kickRcollider = BlowObject(feet, "WallKickRHit", 50.0f, hands);
    attack.kickLcolliderT = BlowObject(feet, "AirKickLHit", 40.0f, hands);
    attack.kickRcolliderT = BlowObject(feet, "AirKickRHit", 40.0f, hands);
    attack.Slidekickcollider = BlowObject(feet, "SlideKickHit", 35.0f, hands);
    // The dash power-up's volume is on only through a dash: it carries its own trigger, ahead of the body.
    Entity& dash = AddChild(root, kDashColliderName, Vector3(0.0f, 0.0f, 1.2f));
    AddTriggerBox(dash, Vector3(1.2f, 1.8f, 1.6f));
    AttackColliderDetect& dashHit = dash.Add<AttackColliderDetect>();
    dashHit.Damage = 60.0f;
    if (hands != nullptr) dashHit.sw = *hands;
    dash.SetTag("DashCollider");
    dash.SetActive(false);
    // Landing on an enemy's head bounces the player off it.
    attack.obs = AddSensor(root, "BounceDetect", Vector3(0.0f, -1.1f, 0.0f), Vector3(0.5f, 0.3f, 0.5f), "enemy", false);

    // The arms' clips end a disarm through this hook.
    arms.Add<Referemce>();
    MeleeInput& button = arms.Add<MeleeInput>();
    button.reach = reach;
    button.cam = camera;
    // The sleeve the power-ups watch: they are offered while the arms are in view.
    if (Transform* sleeve = arms.transform().Find("Hands/ArmR")) sleeve->entity().SetTag("ArmsMesh");
}

}  // namespace vl::content
