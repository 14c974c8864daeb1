#include "content/SecondaryRig.h"

#include "content/CombatHud.h"
#include "content/ControllerExtension.h"
#include "content/PlayerTemplate.h"
#include "content/ProjectileTemplates.h"
#include "content/SceneBuilding.h"
#include "content/SensorBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Clip.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/combat/AttackColliderDetect.h"
#include "player/combat/HitVolumeTrigger.h"
#include "player/combat/SecondaryHolder.h"
#include "player/combat/SecondaryItem.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/movement/GrappleJiggle.h"

namespace vl::content {

namespace {

const Color kSteel{0.72f, 0.74f, 0.78f};
const Color kWood{0.55f, 0.36f, 0.2f};
const Color kGrip{0.12f, 0.12f, 0.13f};
const Color kOlive{0.3f, 0.36f, 0.2f};
const Color kCan{0.15f, 0.75f, 0.35f};
const Color kGlass{0.35f, 0.55f, 0.3f, 0.85f};
const Color kRag{0.8f, 0.7f, 0.55f};

// The models, each at its template's root: the grip at the origin, what it swings or fires along +y for
// the blades and the bat, along +z for the rest.
void BatModel(Entity& m) {
    AddPrimitive(m, "Handle", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.035f, 0.15f, 0.035f}, kGrip, false);
    AddPrimitive(m, "Barrel", PrimitiveType::Cylinder, {0.0f, 0.38f, 0.0f}, {0.07f, 0.25f, 0.07f}, kWood, false);
}

void BladeModel(Entity& m, float length) {
    AddPrimitive(m, "Grip", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.03f, 0.12f, 0.03f}, kGrip, false);
    AddPrimitive(m, "Guard", PrimitiveType::Box, {0.0f, 0.07f, 0.0f}, {0.08f, 0.015f, 0.04f}, kGrip, false);
    AddPrimitive(m, "Blade", PrimitiveType::Box, {0.0f, 0.08f + length * 0.5f, 0.0f}, {0.012f, length, 0.035f}, kSteel,
                 false);
}

// A short tube over the shoulder with the warhead at its mouth.
void LauncherModel(Entity& m) {
    AddPrimitive(m, "Tube", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.05f}, {0.06f, 0.3f, 0.06f}, kOlive, false,
                 {90.0f, 0.0f, 0.0f});
    AddPrimitive(m, "Grip", PrimitiveType::Box, {0.0f, -0.06f, 0.0f}, {0.025f, 0.07f, 0.035f}, kGrip, false);
    AddPrimitive(m, "Missile_GFX", PrimitiveType::Sphere, {0.0f, 0.0f, 0.38f}, {0.065f, 0.065f, 0.12f}, kOlive, false);
}

void GrappleModel(Entity& m) {
    AddPrimitive(m, "Gun", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.05f, 0.06f, 0.16f}, kGrip, false);
    AddPrimitive(m, "Claw", PrimitiveType::Box, {0.0f, 0.0f, 0.1f}, {0.08f, 0.02f, 0.04f}, kSteel, false);
}

void DrinkModel(Entity& m) {
    AddPrimitive(m, "Can", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.06f, 0.06f, 0.06f}, kCan, false);
    AddPrimitive(m, "Lid", PrimitiveType::Cylinder, {0.0f, 0.062f, 0.0f}, {0.055f, 0.004f, 0.055f}, kSteel, false);
}

void GrenadeModel(Entity& m) {
    AddPrimitive(m, "Body", PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, {0.07f, 0.08f, 0.07f}, kOlive, false);
    AddPrimitive(m, "Lever", PrimitiveType::Box, {0.0f, 0.05f, 0.0f}, {0.02f, 0.03f, 0.02f}, kSteel, false);
}

void MolotovModel(Entity& m) {
    AddPrimitive(m, "Bottle", PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.06f, 0.07f, 0.06f}, kGlass, false);
    AddPrimitive(m, "Neck", PrimitiveType::Cylinder, {0.0f, 0.09f, 0.0f}, {0.025f, 0.03f, 0.025f}, kGlass, false);
    AddPrimitive(m, "Rag", PrimitiveType::Box, {0.0f, 0.13f, 0.0f}, {0.03f, 0.03f, 0.03f}, kRag, false);
}

void AxeModel(Entity& m) {
    AddPrimitive(m, "Haft", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.025f, 0.28f, 0.025f}, kWood, false);
    AddPrimitive(m, "Head", PrimitiveType::Box, {0.0f, 0.12f, 0.04f}, {0.015f, 0.07f, 0.08f}, kSteel, false);
}

// Each kind: its template, the object name its model takes in the hands, and where the model sits in the
// hands object while in use and while held in the off hand (positions in m, angles in degrees).
struct KindLook {
    const char* templateName;
    const char* gfxName;
    void (*build)(Entity&);
    Vector3 useAt, useEuler;
    Vector3 heldAt, heldEuler;
};

void KnifeModel(Entity& m) { BladeModel(m, 0.16f); }
void KatanaModel(Entity& m) { BladeModel(m, 0.7f); }

// In the hands object: the right hand rests near (0.19, 0.01, 0.33), the left near (-0.19, 0.01, 0.33).
// Blades lean forward from the fist so the blade runs ahead of the hand, never back through it.
const KindLook kLooks[SecondaryWeapons::kKinds] = {
    {"SecondaryKnife", "KnifeGFX", KnifeModel, {0.2f, 0.0f, 0.4f}, {60.0f, 0.0f, 0.0f},
     {-0.19f, 0.02f, 0.38f}, {70.0f, 0.0f, 0.0f}},
    {"SecondaryGrenade", "GrenadeGFX", GrenadeModel, {}, {}, {-0.18f, 0.09f, 0.36f}, {}},
    {"SecondaryBat", "BatGFX", BatModel, {0.22f, 0.0f, 0.42f}, {40.0f, 0.0f, 0.0f},
     {-0.19f, 0.02f, 0.36f}, {50.0f, 0.0f, 20.0f}},
    {"SecondaryThrowingAxe", "ThrowingAxeGFX", AxeModel, {}, {}, {-0.19f, 0.02f, 0.38f}, {60.0f, 0.0f, 0.0f}},
    {"SecondaryMolotov", "MolotovGFX", MolotovModel, {}, {}, {-0.18f, 0.1f, 0.36f}, {20.0f, 0.0f, 0.0f}},
    {"SecondaryKatana", "KatanaGFX", KatanaModel, {0.2f, 0.0f, 0.4f}, {55.0f, 0.0f, 30.0f},
     {-0.19f, 0.02f, 0.36f}, {65.0f, 0.0f, 15.0f}},
    {"SecondaryRPG", "RPG_GFX", LauncherModel, {0.2f, 0.1f, 0.36f}, {}, {-0.19f, 0.04f, 0.36f}, {}},
    {"SecondaryGrapple", "GrappleGFX", GrappleModel, {-0.17f, 0.08f, 0.5f}, {}, {-0.17f, 0.08f, 0.46f}, {}},
    {"SecondaryDrink", "Energy_Drink_GFX", DrinkModel, {0.0f, 0.0f, 0.36f}, {-40.0f, 0.0f, 0.0f},
     {-0.18f, 0.1f, 0.36f}, {}},
};

// A copy of the kind's template in the hands at `at`, or null without the template.
Entity* PlaceModel(const KindLook& look, Entity& hands, const char* name, const Vector3& at, const Vector3& euler) {
    if (!Templates::Exists(look.templateName)) return nullptr;
    Entity* m = Spawn(look.templateName, hands.transform().position(), hands.transform().rotation(), &hands.transform());
    if (m == nullptr) return nullptr;
    m->SetName(name);
    m->transform().SetLocalPosition(at);
    m->transform().SetLocalEulerAngles(euler);
    return m;
}

// A blade's hit volume under a reach trigger ahead of the view: inactive until its swing switches it on.
Ref<Entity> BladeVolume(HitVolumeTrigger& reach, const char* name, SecondaryWeapons& weapons) {
    Entity& e = AddChild(reach.entity(), name, Vector3::zero());
    AttackColliderDetect& detect = e.Add<AttackColliderDetect>();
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

void RegisterSecondaryTemplates(Engine& engine) {
    for (const KindLook& look : kLooks) {
        const std::string base = std::string(look.templateName) + "Base";
        engine.templates().Register(base, [&look](Entity& e) {
            look.build(e);
            e.Add<SecondaryItem>().Kind = static_cast<int>(&look - kLooks);
        });
    }
}

namespace {

// The item's tuning into the weapons' fields of its kind and, for a blade, into its hit volume.
void ApplyItem(const SecondaryItem& item, SecondaryWeapons& weapons, AttackColliderDetect* blade, Entity* reach) {
    switch (item.Kind) {
        case SecondaryWeapons::kGrenade:
            weapons.Grenade_Prefab = item.Projectile;
            weapons.forward_Strength = item.ForwardSpeed;
            weapons.up_Strength = item.UpSpeed;
            break;
        case SecondaryWeapons::kMolotov: weapons.Molotov_Prefab = item.Projectile; break;
        case SecondaryWeapons::kThrowingAxe:
            weapons.Axe_Prefab = item.Projectile;
            weapons.axe_forward_Strength = item.ForwardSpeed;
            break;
        case SecondaryWeapons::kRPG:
            weapons.RPG_Prefab = item.Projectile;
            weapons.rpg_speed = item.ForwardSpeed;
            break;
        case SecondaryWeapons::kGrapple:
            weapons.GrappleDistance = item.GrappleDistance;
            weapons.grapple_forwardforce = item.PullStrength;
            weapons.grapple_upforcee = item.LiftSpeed;
            weapons.HookSpeed = item.HookSpeed;
            break;
        default: break;
    }
    if (blade != nullptr) {
        blade->Damage = item.Damage;
        blade->knockback = item.Knockback;
        blade->knockbackMain = item.KnockbackMain;
    }
    if (reach != nullptr) {
        constexpr float kNear = 0.2f;  // m ahead of the eye where a blade's volume begins
        const float length = Mathf::Clamp(item.Reach, 0.5f, 5.0f) - kNear;
        reach->transform().SetLocalPosition({0.0f, -0.1f, kNear + length * 0.5f});
        if (BoxCollider* box = reach->Get<BoxCollider>()) box->size = {1.0f, 0.9f, length};
    }
}

}  // namespace

void AddSecondaryRig(SecondaryWeapons& weapons, Entity& hands, Entity& camera) {
    weapons.anim = hands.GetInParent<Animator>();
    weapons.fpscam = camera;
    // Just ahead of the view, clear of the player's own capsule.
    weapons.Grenade_Spawn = AddChild(camera, "Grenade_Spawn", {0.25f, -0.1f, 0.8f});
    weapons.Axe_Spawn = AddChild(camera, "Axe_Spawn", {0.2f, -0.05f, 0.8f});
    weapons.RPG_Spawn = AddChild(camera, "RPG_Spawn", {0.2f, -0.02f, 1.0f});

    // The blades' volumes hang under reach triggers ahead of the view; their items size and tune them.
    Entity& view = camera.transform().parent() != nullptr ? camera.transform().parent()->entity() : camera;
    const auto reach = [&](const char* name) -> HitVolumeTrigger& {
        Entity& trigger = AddChild(view, name, Vector3::zero());
        AddTriggerBox(trigger, {1.0f, 0.9f, 1.8f});
        return trigger.Add<HitVolumeTrigger>();
    };
    HitVolumeTrigger& knifeReach = reach("KnifeReach");
    HitVolumeTrigger& batReach = reach("BatReach");
    HitVolumeTrigger& katanaReach = reach("KatanaReach");
    weapons.KnifeAttackCollider = BladeVolume(knifeReach, "KnifeAttackCollider", weapons);
    weapons.BatAttackCollider = BladeVolume(batReach, "BatAttackCollider", weapons);
    weapons.KatanaAttackCollider = BladeVolume(katanaReach, "KatanaAttackCollider", weapons);
    const struct {
        Ref<Entity>* gfx;
        Ref<Entity>* volume;
        Entity* reach;
    } slots[SecondaryWeapons::kKinds] = {
        {&weapons.KnifeGFX, &weapons.KnifeAttackCollider, &knifeReach.entity()},
        {nullptr, nullptr, nullptr},
        {&weapons.BatGFX, &weapons.BatAttackCollider, &batReach.entity()},
        {nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {&weapons.KatanaGFX, &weapons.KatanaAttackCollider, &katanaReach.entity()},
        {&weapons.RPG_GFX, nullptr, nullptr},
        {&weapons.GrappleGFX, nullptr, nullptr},
        {&weapons.Energy_Drink_GFX, nullptr, nullptr},
    };
    SecondaryHolder& holder = hands.Add<SecondaryHolder>();
    holder.weapons = weapons;
    holder.HeldGFX.resize(SecondaryWeapons::kKinds);
    for (int k = 0; k < SecondaryWeapons::kKinds; ++k) {
        const KindLook& look = kLooks[k];
        // The copy held in the off hand until a use, and the one the use shows.
        Entity* held = PlaceModel(look, hands, (std::string("Held") + look.gfxName).c_str(), look.heldAt, look.heldEuler);
        if (held == nullptr) continue;
        held->SetActive(false);
        holder.HeldGFX[static_cast<std::size_t>(k)] = *held;
        const SecondaryItem* item = held->Get<SecondaryItem>();
        Entity* volume = slots[k].volume != nullptr ? slots[k].volume->Get() : nullptr;
        if (item != nullptr)
            ApplyItem(*item, weapons, volume != nullptr ? volume->Get<AttackColliderDetect>() : nullptr, slots[k].reach);
        if (slots[k].gfx == nullptr) continue;
        if (Entity* used = PlaceModel(look, hands, look.gfxName, look.useAt, look.useEuler)) *slots[k].gfx = *used;
    }
    if (Entity* launcher = weapons.RPG_GFX.Get())
        if (Transform* missile = launcher->transform().Find("Missile_GFX")) weapons.Missile_GFX = missile->entity();

    // Three aim rays: straight along the view, and a little above and below it; a later hit wins.
    const float pitches[] = {6.0f, -6.0f, 0.0f};
    for (float pitch : pitches) {
        Entity& assist = AddChild(camera, "HookAssist", Vector3::zero());
        assist.transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        weapons.HookAssists.emplace_back(assist);
    }
    Entity& point = camera.scene().CreateEntity("GrapplePoint");
    weapons.GrapplePoint = point;
    Entity& start = AddChild(camera, "HookStartPoint", {-0.17f, -0.19f, 1.0f});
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
    Slider& bar = HudBar(scene, hud, "DrinkBoostBar", {250.0f, 160.0f}, kCan, SecondaryWeapons::kBoostTime, "BOOST");
    bar.entity().SetActive(false);
    weapons->BoostSlider = bar;
}

}  // namespace vl::content
