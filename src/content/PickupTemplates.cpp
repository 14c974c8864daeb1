#include "content/PickupTemplates.h"

#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "flow/PieceKinds.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "world/AmmoBox.h"
#include "world/BeaconFade.h"

namespace vl::content {

namespace {

constexpr float kTriggerRadius = 1.2f;   // m: walking past close is enough
constexpr float kBeaconHeight = 3.0f;    // m: the glowing post that finds a pickup from 20 m and more
constexpr float kBeaconBase = 0.6f;      // m above the pickup's foot where the post starts
constexpr float kDropMass = 1.0f;        // kg
constexpr int kPlacedMoney = 100;        // a placed bundle's worth; spawners set their own
constexpr int kPlacedGold = 5;
const Color kMoneyGreen{0.2f, 0.85f, 0.3f, 1.0f};
const Color kGoldYellow{1.0f, 0.84f, 0.1f, 1.0f};
const Color kBoxOlive{0.33f, 0.38f, 0.2f, 1.0f};
const Color kBand{0.95f, 0.95f, 0.9f, 1.0f};

// A part that glows a little, so it reads at a distance and in the night; dotted like every pickup,
// so it is told from usable things by more than colour.
Entity& Glowing(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& at, const Vector3& size,
                const Color& color, float glow, const Vector3& euler = Vector3::zero()) {
    Entity& e = AddPrimitive(parent, name, mesh, at, size, color, true, euler);
    palette::Paint(*e.Get<MeshRenderer>(), Surface::Dotted, glow);
    return e;
}

// The post starts a little above the pickup, so the pickup itself stays in plain view under it.
void AddBeacon(Entity& gfx, const Color& color) {
    Color beam = color;
    beam.a = 0.35f;
    Entity& post = Glowing(gfx, "Beacon", PrimitiveType::Cylinder, {0.0f, kBeaconBase + kBeaconHeight * 0.5f, 0.0f},
                           {0.08f, kBeaconHeight * 0.5f, 0.08f}, beam, 1.0f);
    post.Get<MeshRenderer>()->castShadows = false;
    gfx.Add<BeaconFade>().beacon = post.Get<MeshRenderer>();
}

Entity& MoneyGraphic(Entity& root) {
    Entity& gfx = AddChild(root, "MoneyGFX", {});
    for (int i = 0; i < 3; ++i) {
        const float y = 0.06f + 0.12f * static_cast<float>(i);
        Glowing(gfx, "Notes", PrimitiveType::Box, {0.0f, y, 0.0f}, {0.5f, 0.11f, 0.26f}, kMoneyGreen, 0.4f,
                {0.0f, 20.0f * static_cast<float>(i), 0.0f});
    }
    Glowing(gfx, "Band", PrimitiveType::Box, {0.0f, 0.18f, 0.0f}, {0.12f, 0.37f, 0.28f}, kBand, 0.2f);
    AddBeacon(gfx, kMoneyGreen);
    return gfx;
}

Entity& GoldGraphic(Entity& root) {
    Entity& gfx = AddChild(root, "GoldGFX", {});
    const Vector3 bars[] = {{-0.16f, 0.07f, 0.0f}, {0.16f, 0.07f, 0.0f}, {0.0f, 0.07f, 0.24f}, {0.0f, 0.21f, 0.1f}};
    for (const Vector3& at : bars)
        Glowing(gfx, "Bar", PrimitiveType::Box, at, {0.28f, 0.14f, 0.16f}, kGoldYellow, 0.6f);
    AddBeacon(gfx, kGoldYellow);
    return gfx;
}

// One box per ammunition kind, its stripe coloured by kind so the boxes can be told apart.
std::vector<Ref<Entity>> AmmoGraphics(Entity& root) {
    std::vector<Ref<Entity>> boxes;
    for (int kind = 0; kind < 13; ++kind) {
        Entity& gfx = AddChild(root, ("AmmoGFX" + std::to_string(kind + 1)).c_str(), {});
        AddPrimitive(gfx, "Box", PrimitiveType::Box, {0.0f, 0.2f, 0.0f}, {0.7f, 0.4f, 0.4f}, kBoxOlive);
        const float hue = static_cast<float>(kind) / 13.0f;
        const Color stripe{0.5f + 0.5f * hue, 0.9f - 0.6f * hue, 0.2f + 0.6f * (1.0f - hue), 1.0f};
        Glowing(gfx, "Stripe", PrimitiveType::Box, {0.0f, 0.3f, 0.0f}, {0.72f, 0.08f, 0.42f}, stripe, 0.5f);
        Glowing(gfx, "Lid", PrimitiveType::Box, {0.0f, 0.41f, 0.0f}, {0.5f, 0.03f, 0.1f}, kBand, 0.3f);
        AddBeacon(gfx, Color{1.0f, 1.0f, 1.0f, 1.0f});
        boxes.emplace_back(gfx);
    }
    return boxes;
}

void BuildPickup(Entity& root, bool money, bool gold, bool ammo) {
    AmmoBox& box = root.Add<AmmoBox>();
    box.IsMoney = money;
    box.IsGold = gold;
    box.IsAmmo = ammo;
    box.pickupSound = kPickupSound;
    box.MoneyAmmount = kPlacedMoney;
    box.GoldAmmount = kPlacedGold;
    // The solid part the drop falls and rests on; the trigger round it collects.
    BoxCollider& solid = root.Add<BoxCollider>();
    solid.size = {0.5f, 0.3f, 0.4f};
    solid.center = {0.0f, 0.15f, 0.0f};
    SphereCollider& trigger = root.Add<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = kTriggerRadius;
    trigger.center = {0.0f, 0.6f, 0.0f};
    Rigidbody& body = root.Add<Rigidbody>();
    body.mass = kDropMass;
    body.isKinematic = true;
    box.rb = body;
    box.MoneyGFX = MoneyGraphic(root);
    box.GoldGFX = GoldGraphic(root);
    box.ammoboxGFX = AmmoGraphics(root);
}

}  // namespace

void RegisterPickupTemplates(Engine& engine) {
    engine.templates().Register(kAmmoBoxTemplate, [](Entity& e) { BuildPickup(e, false, false, true); });
    engine.templates().Register(kMoneyBundleTemplate, [](Entity& e) { BuildPickup(e, true, false, false); });
    engine.templates().Register(kGoldPileTemplate, [](Entity& e) { BuildPickup(e, false, true, false); });
    // Level files place them as they stand.
    for (const char* name : {kAmmoBoxTemplate, kMoneyBundleTemplate, kGoldPileTemplate})
        level::PieceKinds::Register(name, {.templateName = name});
}

}  // namespace vl::content
