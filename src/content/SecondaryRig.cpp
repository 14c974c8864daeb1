#include "content/SecondaryRig.h"

#include "content/CombatHud.h"
#include "content/ControllerExtension.h"
#include "content/PlayerTemplate.h"
#include "content/ProjectileTemplates.h"
#include "content/SceneBuilding.h"
#include "content/SensorBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Clip.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/combat/AttackColliderDetect.h"
#include "player/combat/HitVolumeTrigger.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/movement/GrappleJiggle.h"

namespace vl::content {

namespace {

const Color kSteel{0.72f, 0.74f, 0.78f};
const Color kWood{0.55f, 0.36f, 0.2f};
const Color kGrip{0.12f, 0.12f, 0.13f};
const Color kOlive{0.3f, 0.36f, 0.2f};
const Color kCan{0.15f, 0.75f, 0.35f};

Entity& Model(Entity& hands, const char* name, const Vector3& at, const Vector3& euler = Vector3::zero()) {
    Entity& m = AddChild(hands, name, at);
    m.transform().SetLocalEulerAngles(euler);
    return m;
}

Ref<Entity> Bat(Entity& hands) {
    Entity& m = Model(hands, "BatGFX", {0.22f, -0.05f, 0.45f}, {-30.0f, 0.0f, 0.0f});
    AddPrimitive(m, "Handle", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.035f, 0.15f, 0.035f}, kGrip, false);
    AddPrimitive(m, "Barrel", PrimitiveType::Cylinder, {0.0f, 0.38f, 0.0f}, {0.07f, 0.25f, 0.07f}, kWood, false);
    return m;
}

Ref<Entity> Blade(Entity& hands, const char* name, float length) {
    Entity& m = Model(hands, name, {0.2f, -0.1f, 0.42f}, {-60.0f, 0.0f, 0.0f});
    AddPrimitive(m, "Grip", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.03f, 0.12f, 0.03f}, kGrip, false);
    AddPrimitive(m, "Guard", PrimitiveType::Box, {0.0f, 0.07f, 0.0f}, {0.08f, 0.015f, 0.04f}, kGrip, false);
    AddPrimitive(m, "Blade", PrimitiveType::Box, {0.0f, 0.08f + length * 0.5f, 0.0f}, {0.012f, length, 0.035f}, kSteel,
                 false);
    return m;
}

Ref<Entity> Launcher(Entity& hands, Ref<Entity>& missile) {
    Entity& m = Model(hands, "RPG_GFX", {0.16f, -0.02f, 0.3f});
    AddPrimitive(m, "Tube", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.1f}, {0.09f, 0.45f, 0.09f}, kOlive, false,
                 {90.0f, 0.0f, 0.0f});
    AddPrimitive(m, "Grip", PrimitiveType::Box, {0.0f, -0.09f, 0.0f}, {0.03f, 0.1f, 0.04f}, kGrip, false);
    Entity& warhead = AddPrimitive(m, "Missile_GFX", PrimitiveType::Sphere, {0.0f, 0.0f, 0.58f}, {0.1f, 0.1f, 0.18f},
                                   kOlive, false);
    missile = warhead;
    return m;
}

Ref<Entity> Grapple(Entity& hands) {
    Entity& m = Model(hands, "GrappleGFX", {-0.2f, -0.08f, 0.4f});
    AddPrimitive(m, "Gun", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.06f, 0.07f, 0.2f}, kGrip, false);
    AddPrimitive(m, "Claw", PrimitiveType::Box, {0.0f, 0.0f, 0.12f}, {0.08f, 0.02f, 0.04f}, kSteel, false);
    return m;
}

Ref<Entity> Drink(Entity& hands) {
    Entity& m = Model(hands, "Energy_Drink_GFX", {0.0f, -0.06f, 0.3f}, {-40.0f, 0.0f, 0.0f});
    AddPrimitive(m, "Can", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.06f, 0.06f, 0.06f}, kCan, false);
    AddPrimitive(m, "Lid", PrimitiveType::Cylinder, {0.0f, 0.062f, 0.0f}, {0.055f, 0.004f, 0.055f}, kSteel, false);
    return m;
}

// A blade's hit volume under a reach trigger ahead of the view: inactive until its swing switches it on.
Ref<Entity> BladeVolume(HitVolumeTrigger& reach, const char* name, float damage, SecondaryWeapons& weapons) {
    Entity& e = AddChild(reach.entity(), name, Vector3::zero());
    AttackColliderDetect& detect = e.Add<AttackColliderDetect>();
    detect.Damage = damage;
    detect.knockback = 8.0f;
    detect.knockbackMain = 4.0f;
    detect.sw = weapons;
    reach.detects.emplace_back(detect);
    e.SetActive(false);
    return e;
}

// A use of the arms: the hands move through `keys` (positions of the hands object).
ClipPtr HandsClip(const char* name, float length, std::vector<Keyframe> keys) {
    auto clip = std::make_shared<Clip>(name, length, false);
    clip->AddTrack("Hands", TrackProperty::Position, std::move(keys), Interpolation::Smooth);
    return clip;
}

}  // namespace

void ExtendSecondaryControllers() {
    Extend(kArmsControllerName, [](AnimatorLayer& base) {
        const Vector3 rest{0.0f, -0.25f, 0.4f};
        // Throws: the hands draw back and up, then push forward and down as the item leaves.
        const auto throwing = [&](const char* name, float side) {
            return HandsClip(name, 0.8f,
                             {{0.0f, rest}, {0.08f, rest + Vector3(0.06f * side, 0.06f, -0.1f)},
                              {0.2f, rest + Vector3(0.0f, -0.06f, 0.12f)}, {0.8f, rest}});
        };
        OneShot(base, "Throw", throwing("ArmsThrow", 1.0f), "Idle");
        OneShot(base, "ThrowAxe", throwing("ArmsThrowAxe", 0.0f), "Idle");
        // Swings: from up right across to down left, the blow landing between the volume's on and off.
        const auto swing = [&](const char* name, float length, float land) {
            return HandsClip(name, length,
                             {{0.0f, rest}, {land * 0.5f, rest + Vector3(0.12f, 0.08f, 0.0f)},
                              {land, rest + Vector3(-0.12f, -0.06f, 0.1f)}, {length, rest}});
        };
        OneShot(base, "SlashMelee", swing("ArmsSlashBat", 0.7f, 0.2f), "Idle");
        OneShot(base, "SlashKnife", swing("ArmsSlashKnife", 0.5f, 0.12f), "Idle");
        OneShot(base, "SlashMelee2", swing("ArmsSlashKatana", 0.5f, 0.12f), "Idle");
        // The launcher kicks back at the shot (0.8 s in).
        OneShot(base, "RPGShoot",
                HandsClip("ArmsRPGShoot", 2.0f,
                          {{0.0f, rest}, {0.8f, rest}, {0.85f, rest + Vector3(0.0f, 0.02f, -0.1f)}, {1.1f, rest},
                           {2.0f, rest}}),
                "Idle");
        OneShot(base, "GrappleFire",
                HandsClip("ArmsGrappleFire", 0.7f,
                          {{0.0f, rest}, {0.05f, rest + Vector3(0.0f, 0.02f, -0.05f)}, {0.7f, rest}}),
                "Idle");
        // The can comes up towards the mouth and down again.
        OneShot(base, "Drink",
                HandsClip("ArmsDrink", 1.3f,
                          {{0.0f, rest}, {0.35f, rest + Vector3(0.0f, 0.1f, -0.12f)}, {1.0f, rest + Vector3(0.0f, 0.1f, -0.12f)},
                           {1.3f, rest}}),
                "Idle");
    });
}

void AddSecondaryRig(SecondaryWeapons& weapons, Entity& hands, Entity& camera) {
    weapons.anim = hands.GetInParent<Animator>();
    weapons.fpscam = camera;
    weapons.Grenade_Prefab = kGrenadeTemplate;
    weapons.Molotov_Prefab = kMolotovTemplate;
    weapons.Axe_Prefab = kThrowingAxeTemplate;
    weapons.RPG_Prefab = kRocketTemplate;
    // Just ahead of the view, clear of the player's own capsule.
    weapons.Grenade_Spawn = AddChild(camera, "Grenade_Spawn", {0.25f, -0.1f, 0.8f});
    weapons.Axe_Spawn = AddChild(camera, "Axe_Spawn", {0.2f, -0.05f, 0.8f});
    weapons.RPG_Spawn = AddChild(camera, "RPG_Spawn", {0.16f, -0.02f, 1.0f});

    weapons.BatGFX = Bat(hands);
    weapons.KnifeGFX = Blade(hands, "KnifeGFX", 0.16f);
    weapons.KatanaGFX = Blade(hands, "KatanaGFX", 0.7f);
    weapons.RPG_GFX = Launcher(hands, weapons.Missile_GFX);
    weapons.GrappleGFX = Grapple(hands);
    weapons.Energy_Drink_GFX = Drink(hands);

    // The blades reach 1.8 m (knife), 2.2 m (bat) and 2.6 m (katana) ahead, at chest height.
    Entity& view = camera.transform().parent() != nullptr ? camera.transform().parent()->entity() : camera;
    const auto reach = [&](const char* name, float length) -> HitVolumeTrigger& {
        Entity& trigger = AddChild(view, name, {0.0f, -0.1f, 0.2f + length * 0.5f});
        AddTriggerBox(trigger, {1.0f, 0.9f, length});
        return trigger.Add<HitVolumeTrigger>();
    };
    weapons.KnifeAttackCollider = BladeVolume(reach("KnifeReach", 1.6f), "KnifeAttackCollider", 35.0f, weapons);
    weapons.BatAttackCollider = BladeVolume(reach("BatReach", 2.0f), "BatAttackCollider", 50.0f, weapons);
    weapons.KatanaAttackCollider = BladeVolume(reach("KatanaReach", 2.4f), "KatanaAttackCollider", 70.0f, weapons);

    // Three aim rays: straight along the view, and a little above and below it; a later hit wins.
    const float pitches[] = {6.0f, -6.0f, 0.0f};
    for (float pitch : pitches) {
        Entity& assist = AddChild(camera, "HookAssist", Vector3::zero());
        assist.transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        weapons.HookAssists.emplace_back(assist);
    }
    Entity& point = camera.scene().CreateEntity("GrapplePoint");
    weapons.GrapplePoint = point;
    Entity& start = AddChild(camera, "HookStartPoint", {-0.2f, -0.08f, 0.55f});
    weapons.HookStartPoint = start;
    Entity& hook = camera.scene().CreateEntity("Hook");
    AddPrimitive(hook, "HookHead", PrimitiveType::Box, Vector3::zero(), {0.08f, 0.08f, 0.12f}, kSteel, false);
    weapons.Hook = hook;
    LineRenderer& rope = start.Add<LineRenderer>();
    rope.SetWidth(0.02f);
    rope.SetColor(Color(0.2f, 0.18f, 0.15f));
    rope.SetEnabled(false);
    GrappleJiggle& jiggle = start.Add<GrappleJiggle>();
    jiggle.Hookstart = start;
    jiggle.Hook = weapons.Hook;
    jiggle.rend = rope;
    weapons.HookRenderer = rope;
}

}  // namespace vl::content

namespace vl::content {

void AddDrinkBoostBar(Scene& scene, Entity& hud, Entity& player) {
    SecondaryWeapons* weapons = player.GetInChildren<SecondaryWeapons>(true);
    if (weapons == nullptr) return;
    Slider& bar = HudBar(scene, hud, "DrinkBoostBar", {250.0f, 160.0f}, kCan, SecondaryWeapons::kBoostTime);
    Entity& label = AddLabel(scene, bar.entity(), "BOOST", {-270.0f, 0.0f}, 30.0f, {120.0f, 40.0f});
    label.Get<Text>()->color = kCan;
    bar.entity().SetActive(false);
    weapons->BoostSlider = bar;
}

}  // namespace vl::content
