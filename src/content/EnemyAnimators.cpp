#include "content/EnemyAnimators.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/EnemyBody.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"

namespace vl::content {

namespace {

namespace eb = enemybody;
using C = ConditionMode;

// Poses are Euler degrees from the built pose: a negative x raises an arm or thigh ahead, a positive
// x on a shin or the chest folds it back or leans it forward.
struct Track {
    const char* path;
    TrackProperty property;
    std::vector<Keyframe> keys;
};

const Vector3 kHips{0.0f, 0.95f, 0.0f};  // the hips bone's built position

bool Has(const std::vector<Track>& tracks, const char* path, TrackProperty property) {
    for (const Track& t : tracks)
        if (std::string_view(t.path) == path && t.property == property) return true;
    return false;
}

// Every clip poses every bone, the ones it does not move at rest, so no state leaves a limb where the
// one before put it.
ClipPtr MakeClip(const char* name, float length, bool loop, std::vector<Track> tracks) {
    auto clip = std::make_shared<Clip>(name, length, loop);
    for (const char* bone : {eb::kChest, eb::kHead, eb::kUpperArmL, eb::kForearmL, eb::kUpperArmR, eb::kForearmR,
                             eb::kThighL, eb::kShinL, eb::kThighR, eb::kShinR})
        if (!Has(tracks, bone, TrackProperty::Rotation))
            tracks.push_back({bone, TrackProperty::Rotation, {{0.0f, Vector3::zero()}, {length, Vector3::zero()}}});
    if (!Has(tracks, eb::kHips, TrackProperty::Position))
        tracks.push_back({eb::kHips, TrackProperty::Position, {{0.0f, kHips}, {length, kHips}}});
    for (Track& t : tracks) clip->AddTrack(t.path, t.property, std::move(t.keys), Interpolation::Smooth);
    return clip;
}

Track Rot(const char* path, std::vector<Keyframe> keys) { return {path, TrackProperty::Rotation, std::move(keys)}; }
Track Pos(const char* path, std::vector<Keyframe> keys) { return {path, TrackProperty::Position, std::move(keys)}; }
// A pose held for the whole clip.
Track Hold(const char* path, const Vector3& euler, float length) { return Rot(path, {{0.0f, euler}, {length, euler}}); }

// Breathing: the chest rises a little, the arms hang.
std::vector<Track> Breathe(float length, const Vector3& armL, const Vector3& armR) {
    return {Rot(eb::kChest, {{0.0f, {0.0f, 0.0f, 0.0f}}, {length * 0.5f, {-2.0f, 0.0f, 0.0f}}, {length, {0.0f, 0.0f, 0.0f}}}),
            Hold(eb::kUpperArmL, armL, length), Hold(eb::kUpperArmR, armR, length),
            Hold(eb::kForearmL, Vector3::zero(), length), Hold(eb::kForearmR, Vector3::zero(), length)};
}

// A stride: thighs swing opposite each other, the back shin folds, the hips bob twice a cycle.
void Stride(std::vector<Track>& tracks, float period, float swing, float knee, float bob) {
    const float q = period * 0.25f;
    tracks.push_back(Rot(eb::kThighL, {{0.0f, {-swing, 0, 0}}, {2 * q, {swing, 0, 0}}, {period, {-swing, 0, 0}}}));
    tracks.push_back(Rot(eb::kThighR, {{0.0f, {swing, 0, 0}}, {2 * q, {-swing, 0, 0}}, {period, {swing, 0, 0}}}));
    tracks.push_back(Rot(eb::kShinL, {{0.0f, {5, 0, 0}}, {q, {5, 0, 0}}, {3 * q, {knee, 0, 0}}, {period, {5, 0, 0}}}));
    tracks.push_back(Rot(eb::kShinR, {{0.0f, {knee, 0, 0}}, {q, {5, 0, 0}}, {3 * q, {5, 0, 0}}, {period, {knee, 0, 0}}}));
    tracks.push_back(Pos(eb::kHips, {{0.0f, kHips}, {q, kHips + Vector3{0, bob, 0}}, {2 * q, kHips},
                                     {3 * q, kHips + Vector3{0, bob, 0}}, {period, kHips}}));
}

// Side-steps to the right: the legs open and close sideways.
void SideStep(std::vector<Track>& tracks, float period) {
    const float h = period * 0.5f;
    tracks.push_back(Rot(eb::kThighL, {{0.0f, {0, 0, 0}}, {h, {0, 0, -14}}, {period, {0, 0, 0}}}));
    tracks.push_back(Rot(eb::kThighR, {{0.0f, {0, 0, 14}}, {h, {0, 0, 0}}, {period, {0, 0, 14}}}));
    tracks.push_back(Pos(eb::kHips, {{0.0f, kHips}, {h, kHips + Vector3{0, 0.04f, 0}}, {period, kHips}}));
}

// Arm poses of each weapon held up.
const Vector3 kPistolArmR{-88.0f, -8.0f, 0.0f};
const Vector3 kPistolArmL{-70.0f, 32.0f, 0.0f};
const Vector3 kPistolForeL{-25.0f, 0.0f, 0.0f};
const Vector3 kRifleArmR{-55.0f, -5.0f, 0.0f};
const Vector3 kRifleForeR{-45.0f, 0.0f, 0.0f};
const Vector3 kRifleArmL{-80.0f, 38.0f, 0.0f};
const Vector3 kRifleForeL{-15.0f, 0.0f, 0.0f};
const Vector3 kShovelArmR{-30.0f, 0.0f, 10.0f};
const Vector3 kShovelForeR{-50.0f, 0.0f, 0.0f};
const Vector3 kShovelArmL{-40.0f, 30.0f, 0.0f};
const Vector3 kShovelForeL{-60.0f, 0.0f, 0.0f};
const Vector3 kZombieArm{-80.0f, 0.0f, 0.0f};

struct Aim {
    Vector3 armL, foreL, armR, foreR;
};

std::vector<Track> Holding(const Aim& a, float length) {
    return {Hold(eb::kUpperArmL, a.armL, length), Hold(eb::kForearmL, a.foreL, length),
            Hold(eb::kUpperArmR, a.armR, length), Hold(eb::kForearmR, a.foreR, length)};
}

// Flung back by a hit: the chest and head snap back, the arms fly out, then recover.
ClipPtr HitReaction(const char* name) {
    return MakeClip(name, 0.7f, false,
                    {Rot(eb::kChest, {{0.0f, {0, 0, 0}}, {0.12f, {-28, 8, 0}}, {0.7f, {0, 0, 0}}}),
                     Rot(eb::kHead, {{0.0f, {0, 0, 0}}, {0.1f, {-30, 0, 10}}, {0.7f, {0, 0, 0}}}),
                     Rot(eb::kUpperArmL, {{0.0f, {-20, 0, 0}}, {0.15f, {-40, 0, -45}}, {0.7f, {-20, 0, 0}}}),
                     Rot(eb::kUpperArmR, {{0.0f, {-20, 0, 0}}, {0.15f, {-40, 0, 45}}, {0.7f, {-20, 0, 0}}}),
                     Rot(eb::kThighL, {{0.0f, {0, 0, 0}}, {0.15f, {-15, 0, 0}}, {0.7f, {0, 0, 0}}})});
}

// A quick duck: knees bend, the hips drop and the chest folds over them.
ClipPtr Dodge(const char* name) {
    const Vector3 low = kHips + Vector3{0.0f, -0.3f, 0.0f};
    return MakeClip(name, 0.6f, false,
                    {Pos(eb::kHips, {{0.0f, kHips}, {0.15f, low}, {0.45f, low}, {0.6f, kHips}}),
                     Rot(eb::kThighL, {{0.0f, {0, 0, 0}}, {0.15f, {-55, 0, 0}}, {0.45f, {-55, 0, 0}}, {0.6f, {0, 0, 0}}}),
                     Rot(eb::kThighR, {{0.0f, {0, 0, 0}}, {0.15f, {-55, 0, 0}}, {0.45f, {-55, 0, 0}}, {0.6f, {0, 0, 0}}}),
                     Rot(eb::kShinL, {{0.0f, {0, 0, 0}}, {0.15f, {85, 0, 0}}, {0.45f, {85, 0, 0}}, {0.6f, {0, 0, 0}}}),
                     Rot(eb::kShinR, {{0.0f, {0, 0, 0}}, {0.15f, {85, 0, 0}}, {0.45f, {85, 0, 0}}, {0.6f, {0, 0, 0}}}),
                     Rot(eb::kChest, {{0.0f, {0, 0, 0}}, {0.15f, {30, 0, 0}}, {0.45f, {30, 0, 0}}, {0.6f, {0, 0, 0}}})});
}

struct Clips {
    ClipPtr idle, middle, moving, reload, hit, attack, dodge;
};

// The state machine every enemy type shares; "Action" is damped by the behaviour, so a step from 0 to
// 2 passes through the middle state.
void RegisterController(const char* name, const char* middleName, const char* movingName, const Clips& clips) {
    auto ctl = std::make_shared<AnimatorController>(name);
    ctl->AddParameter("Action", ParameterType::Float);
    AnimatorLayer& base = ctl->AddLayer("Base");
    base.AddState("Idle", clips.idle);
    base.AddState(middleName, clips.middle);
    base.AddState(movingName, clips.moving);
    base.AddState("reload", clips.reload);
    base.AddState("hitreaction", clips.hit);
    base.AddState("Attack", clips.attack);
    base.AddState("Dodge", clips.dodge);
    base.SetDefaultState("Idle");
    const auto state = [&](const char* n) -> AnimatorState& { return base.states[static_cast<size_t>(base.FindState(n))]; };
    constexpr float kBlend = 0.2f;  // s
    state("Idle").AddTransition(middleName).When(C::Greater, "Action", 0.5f).Duration(kBlend, true);
    state(middleName).AddTransition("Idle").When(C::Less, "Action", 0.5f).Duration(kBlend, true);
    state(middleName).AddTransition(movingName).When(C::Greater, "Action", 1.5f).Duration(kBlend, true);
    state(movingName).AddTransition(middleName).When(C::Less, "Action", 1.5f).Duration(kBlend, true);
    for (const char* oneShot : {"reload", "hitreaction", "Attack", "Dodge"})
        state(oneShot).AddTransition(middleName).ExitTime(1.0f).Duration(kBlend, true);
    AnimatorControllers::Current().Register(ctl);
}

Clips GunClips(const char* prefix, const Aim& aim) {
    const std::string p(prefix);
    Clips c;
    c.idle = MakeClip((p + "Idle").c_str(), 2.4f, true, Breathe(2.4f, {-10, 0, -5}, {-25, 0, 5}));
    std::vector<Track> up = Holding(aim, 1.0f);
    up.push_back(Rot(eb::kChest, {{0.0f, {0, 0, 0}}, {0.5f, {-1.5f, 0, 0}}, {1.0f, {0, 0, 0}}}));
    c.middle = MakeClip((p + "Aim").c_str(), 1.0f, true, up);
    std::vector<Track> step = Holding(aim, 0.6f);
    SideStep(step, 0.6f);
    c.moving = MakeClip((p + "Strafe").c_str(), 0.6f, true, step);
    // The weapon comes down, the other hand works it, and it goes back up.
    c.reload = MakeClip((p + "Reload").c_str(), 1.6f, false,
                        {Rot(eb::kUpperArmR, {{0.0f, aim.armR}, {0.3f, {-35, -20, 0}}, {1.3f, {-35, -20, 0}}, {1.6f, aim.armR}}),
                         Rot(eb::kForearmR, {{0.0f, aim.foreR}, {0.3f, {-50, 0, 0}}, {1.3f, {-50, 0, 0}}, {1.6f, aim.foreR}}),
                         Rot(eb::kUpperArmL, {{0.0f, aim.armL}, {0.4f, {-30, 35, 0}}, {0.8f, {-20, 35, 0}},
                                              {1.1f, {-30, 35, 0}}, {1.6f, aim.armL}}),
                         Rot(eb::kForearmL, {{0.0f, aim.foreL}, {0.4f, {-70, 0, 0}}, {0.8f, {-40, 0, 0}},
                                             {1.1f, {-70, 0, 0}}, {1.6f, aim.foreL}}),
                         Rot(eb::kHead, {{0.0f, {0, 0, 0}}, {0.3f, {25, 0, 0}}, {1.3f, {25, 0, 0}}, {1.6f, {0, 0, 0}}})});
    c.hit = HitReaction((p + "Hit").c_str());
    // A hard shot: the weapon kicks up.
    c.attack = MakeClip((p + "Kick").c_str(), 0.3f, false,
                        {Rot(eb::kUpperArmR, {{0.0f, aim.armR}, {0.06f, aim.armR + Vector3{-15, 0, 0}}, {0.3f, aim.armR}})});
    c.dodge = Dodge((p + "Dodge").c_str());
    return c;
}

void RegisterGunControllers() {
    RegisterController(kPistolAnimName, "Aim", "Strafe",
                       GunClips("Pistol", {kPistolArmL, kPistolForeL, kPistolArmR, Vector3::zero()}));
    RegisterController(kRifleAnimName, "Aim", "Strafe", GunClips("Rifle", {kRifleArmL, kRifleForeL, kRifleArmR, kRifleForeR}));
}

void RegisterMeleeController() {
    const Aim ready{kShovelArmL, kShovelForeL, kShovelArmR, kShovelForeR};
    Clips c;
    c.idle = MakeClip("ShovelIdle", 2.4f, true, Breathe(2.4f, {-10, 0, -5}, {-15, 0, 5}));
    std::vector<Track> stand = Holding(ready, 1.2f);
    stand.push_back(Rot(eb::kChest, {{0.0f, {5, 10, 0}}, {0.6f, {7, 10, 0}}, {1.2f, {5, 10, 0}}}));
    c.middle = MakeClip("ShovelStand", 1.2f, true, stand);
    // A running chase, the shovel carried across the body.
    std::vector<Track> run = Holding(ready, 0.6f);
    run.push_back(Hold(eb::kChest, {14, 8, 0}, 0.6f));
    Stride(run, 0.6f, 38.0f, 70.0f, 0.05f);
    c.moving = MakeClip("ShovelRun", 0.6f, true, run);
    c.reload = MakeClip("ShovelGrip", 0.8f, false, Holding(ready, 0.8f));
    c.hit = HitReaction("ShovelHit");
    // Overhead and down: the blade comes down 0.2 to 0.3 s into the swing, when the hit volume is live.
    c.attack = MakeClip("ShovelSwing", 1.0f, false,
                        {Rot(eb::kUpperArmR, {{0.0f, kShovelArmR}, {0.12f, {-170, 0, 5}}, {0.26f, {-50, 0, 0}},
                                              {0.6f, {-45, 0, 0}}, {1.0f, kShovelArmR}}),
                         Rot(eb::kUpperArmL, {{0.0f, kShovelArmL}, {0.12f, {-160, 10, 0}}, {0.26f, {-55, 20, 0}},
                                              {0.6f, {-50, 20, 0}}, {1.0f, kShovelArmL}}),
                         Rot(eb::kForearmR, {{0.0f, kShovelForeR}, {0.12f, {-20, 0, 0}}, {0.26f, {-5, 0, 0}}, {1.0f, kShovelForeR}}),
                         Rot(eb::kChest, {{0.0f, {5, 10, 0}}, {0.12f, {-18, 0, 0}}, {0.26f, {30, 0, 0}},
                                          {0.6f, {25, 0, 0}}, {1.0f, {5, 10, 0}}}),
                         Rot(eb::kThighL, {{0.0f, {0, 0, 0}}, {0.26f, {-30, 0, 0}}, {0.7f, {-30, 0, 0}}, {1.0f, {0, 0, 0}}}),
                         Rot(eb::kShinL, {{0.0f, {0, 0, 0}}, {0.26f, {25, 0, 0}}, {0.7f, {25, 0, 0}}, {1.0f, {0, 0, 0}}})});
    c.dodge = Dodge("ShovelDodge");
    RegisterController(kMeleeAnimName, "Stand", "Walk", c);
}

void RegisterZombieController() {
    const Aim reach{kZombieArm + Vector3{0, 8, 0}, {-10, 0, 0}, kZombieArm + Vector3{0, -8, 0}, {-10, 0, 0}};
    Clips c;
    // Slumped: the head hangs to one side, the arms half up.
    c.idle = MakeClip("ZombieIdle", 3.0f, true,
                      {Rot(eb::kChest, {{0.0f, {18, 0, 4}}, {1.5f, {22, 0, -4}}, {3.0f, {18, 0, 4}}}),
                       Hold(eb::kHead, {10, 0, 22}, 3.0f), Hold(eb::kUpperArmL, {-30, 0, -6}, 3.0f),
                       Hold(eb::kUpperArmR, {-20, 0, 6}, 3.0f)});
    std::vector<Track> stand = Holding(reach, 2.0f);
    stand.push_back(Rot(eb::kChest, {{0.0f, {15, -6, 0}}, {1.0f, {18, 6, 0}}, {2.0f, {15, -6, 0}}}));
    stand.push_back(Hold(eb::kHead, {5, 0, 18}, 2.0f));
    c.middle = MakeClip("ZombieStand", 2.0f, true, stand);
    // A shamble with the arms reaching ahead; twice as fast it reads as a run.
    std::vector<Track> walk = Holding(reach, 1.1f);
    walk.push_back(Rot(eb::kChest, {{0.0f, {20, -8, 5}}, {0.55f, {20, 8, -5}}, {1.1f, {20, -8, 5}}}));
    walk.push_back(Hold(eb::kHead, {5, 0, 18}, 1.1f));
    Stride(walk, 1.1f, 25.0f, 40.0f, 0.04f);
    c.moving = MakeClip("ZombieWalk", 1.1f, true, walk);
    c.reload = MakeClip("ZombieTwitch", 0.8f, false,
                        {Rot(eb::kHead, {{0.0f, {5, 0, 18}}, {0.2f, {-10, 0, -25}}, {0.8f, {5, 0, 18}}})});
    c.hit = HitReaction("ZombieHit");
    // The lunge: the body throws itself forward and the jaws meet 0.5 s in, when the bite volume opens.
    c.attack = MakeClip("ZombieBite", 1.0f, false,
                        {Rot(eb::kChest, {{0.0f, {15, 0, 0}}, {0.3f, {-10, 0, 0}}, {0.5f, {40, 0, 0}}, {1.0f, {15, 0, 0}}}),
                         Rot(eb::kHead, {{0.0f, {5, 0, 0}}, {0.3f, {-25, 0, 0}}, {0.5f, {25, 0, 0}}, {1.0f, {5, 0, 0}}}),
                         Rot(eb::kUpperArmL, {{0.0f, reach.armL}, {0.3f, {-140, 20, 0}}, {0.5f, {-85, 25, 0}}, {1.0f, reach.armL}}),
                         Rot(eb::kUpperArmR, {{0.0f, reach.armR}, {0.3f, {-140, -20, 0}}, {0.5f, {-85, -25, 0}}, {1.0f, reach.armR}}),
                         Rot(eb::kThighR, {{0.0f, {0, 0, 0}}, {0.5f, {-35, 0, 0}}, {1.0f, {0, 0, 0}}}),
                         Rot(eb::kShinR, {{0.0f, {0, 0, 0}}, {0.5f, {30, 0, 0}}, {1.0f, {0, 0, 0}}})});
    c.dodge = Dodge("ZombieStagger");
    RegisterController(kZombieAnimName, "Stand", "Walk", c);
}

}  // namespace

void RegisterEnemyAnimators() {
    RegisterGunControllers();
    RegisterMeleeController();
    RegisterZombieController();
}

}  // namespace vl::content
