#include "content/PowerupTemplate.h"

#include <memory>

#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "flow/PieceKinds.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/combat/Powerup.h"
#include "player/combat/PowerupPickup.h"

namespace vl::content {

namespace {

constexpr const char* kFlashController = "PowerupFlash";
constexpr int kPowerupSortOrder = 9;  // under the HUD, whose pause menu dims it with the rest
const Vector3 kHidden{0.0f, 0.0f, 1.0f};
// The badges' colours, which the pickups in the world share so the two read as one thing.
const Color kSlowTimeBlue{0.3f, 0.65f, 1.0f, 0.9f};
const Color kDashOrange{1.0f, 0.62f, 0.1f, 0.9f};
constexpr float kPickupRadius = 1.2f;  // m: walking past close is enough
constexpr float kPickupHeight = 0.9f;  // m above the floor where the graphic floats, below the eye
constexpr float kPickupGlow = 0.8f;

void RegisterFlashController() {
    if (AnimatorControllers::Current().Find(kFlashController) != nullptr) return;
    auto ctl = std::make_shared<AnimatorController>(kFlashController);
    AnimatorLayer& layer = ctl->AddLayer("Base");
    layer.AddState("Idle", ScaleClip("FlashIdle", 0.1f, {{0.0f, kHidden}}));
    layer.AddState(Powerup::kFlashState, ScaleClip("Flash", 0.35f, {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.35f, {1.0f, 0.0f, 1.0f}}}))
        .AddTransition("Idle")
        .ExitTime(1.0f);
    layer.SetDefaultState("Idle");
    AnimatorControllers::Current().Register(ctl);
}

// A badge at the top right, under the pause button, naming the power-up and its key.
Entity& Icon(Scene& scene, Entity& group, const char* name, const char* tag, const char* label, const Color& color) {
    Entity& icon = scene.CreateEntity(name, &group.transform());
    RectTransform& rt = icon.Add<RectTransform>();
    rt.SetAnchor({1.0f, 1.0f});
    rt.anchoredPosition = {-220.0f, -170.0f};
    rt.sizeDelta = {300.0f, 80.0f};
    Image& image = icon.Add<Image>();
    image.color = color;
    image.raycastTarget = false;
    Entity& text = AddLabel(scene, icon, label, {}, 36.0f, {300.0f, 80.0f});
    text.Get<Text>()->color = {0.05f, 0.05f, 0.08f, 1.0f};
    icon.SetTag(tag);
    return icon;
}

void BuildPowerupStation(Entity& root) {
    Scene& scene = root.scene();
    RegisterFlashController();
    Entity& screen = scene.CreateEntity("PowerupScreen", &root.transform());
    screen.Add<RectTransform>();
    Canvas& canvas = screen.Add<Canvas>();
    canvas.sortOrder = kPowerupSortOrder;
    canvas.scaleMode = CanvasScaleMode::FitReference;
    Entity& group = AddScreen(scene, screen, "Powerups");
    group.SetTag("Powerups");
    Icon(scene, group, "SlowTimeIcon", "Slowmo", "SLOW TIME  G", kSlowTimeBlue);
    Icon(scene, group, "DashIcon", "Dash", "DASH  G", kDashOrange);
    Entity& flash = AddScreen(scene, screen, "BlueScreen");
    flash.SetTag("BlueScreen");
    Image& wash = flash.Add<Image>();
    wash.color = {0.25f, 0.55f, 1.0f, 0.35f};
    wash.raycastTarget = false;
    flash.transform().SetLocalScale(kHidden);
    flash.Add<Animator>().SetController(kFlashController);
    root.Add<Powerup>();
}

// "offers=pickups" makes the level's station wait for its pickups instead of offering at random.
void ShapeStation(Entity& root, const level::Piece& piece) {
    const auto offers = piece.Option("offers");
    if (!offers) return;
    if (*offers == "pickups") {
        if (Powerup* station = root.Get<Powerup>()) station->fromPickups = true;
    } else {
        Log::Warn("Powerup: offers=" + Log::Quote(*offers, 40) + " is not \"pickups\"; offering at random");
    }
}

Entity& Glowing(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& at, const Vector3& size,
                const Color& color, const Vector3& euler = Vector3::zero()) {
    Entity& e = AddPrimitive(parent, name, mesh, at, size, color, true, euler);
    palette::Paint(*e.Get<MeshRenderer>(), Surface::Dotted, kPickupGlow);
    return e;
}

// An hourglass: two bulbs meeting at a narrow neck between two caps.
void HourglassGraphic(Entity& gfx) {
    const Color glass{kSlowTimeBlue.r, kSlowTimeBlue.g, kSlowTimeBlue.b, 1.0f};
    Glowing(gfx, "TopBulb", PrimitiveType::Sphere, {0.0f, 0.17f, 0.0f}, {0.3f, 0.3f, 0.3f}, glass);
    Glowing(gfx, "BottomBulb", PrimitiveType::Sphere, {0.0f, -0.17f, 0.0f}, {0.3f, 0.3f, 0.3f}, glass);
    Glowing(gfx, "Neck", PrimitiveType::Cylinder, {}, {0.08f, 0.06f, 0.08f}, glass);
    for (const float y : {0.34f, -0.34f})
        Glowing(gfx, "Cap", PrimitiveType::Cylinder, {0.0f, y, 0.0f}, {0.4f, 0.025f, 0.4f}, palette::kSteel);
}

// Two chevrons standing upright, pointing ahead as the dash throws the player; they turn with the
// graphic, so each shows its outline half the turn.
void ChevronGraphic(Entity& gfx) {
    const Color arrow{kDashOrange.r, kDashOrange.g, kDashOrange.b, 1.0f};
    for (const float x : {-0.2f, 0.16f})
        for (const float side : {-1.0f, 1.0f})
            Glowing(gfx, "Chevron", PrimitiveType::Box, {x, side * 0.15f, 0.0f}, {0.11f, 0.42f, 0.11f}, arrow,
                    {0.0f, 0.0f, side * 40.0f});
}

// A glowing disc on the floor under the graphic (one of its parts, so it goes with it), so the spot
// reads from across the yard.
void FloorMark(Entity& gfx, const Color& color) {
    Color mark = color;
    mark.a = 1.0f;
    Entity& disc = Glowing(gfx, "FloorMark", PrimitiveType::Cylinder, {0.0f, 0.01f - kPickupHeight, 0.0f},
                           {kPickupRadius, 0.01f, kPickupRadius}, mark);
    disc.Get<MeshRenderer>()->castShadows = false;
}

void BuildPickup(Entity& root, Powerup::Kind kind) {
    PowerupPickup& pickup = root.Add<PowerupPickup>();
    pickup.kind = kind;
    SphereCollider& trigger = root.Add<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = kPickupRadius;
    trigger.center = {0.0f, kPickupHeight, 0.0f};
    Entity& gfx = AddChild(root, "PowerupGFX", {0.0f, kPickupHeight, 0.0f});
    if (kind == Powerup::Kind::SlowTime)
        HourglassGraphic(gfx);
    else
        ChevronGraphic(gfx);
    FloorMark(gfx, kind == Powerup::Kind::SlowTime ? kSlowTimeBlue : kDashOrange);
    pickup.gfx = gfx;
}

}  // namespace

void RegisterPowerupTemplate(Engine& engine) {
    engine.templates().Register(kPowerupTemplateName, BuildPowerupStation);
    level::PieceKinds::Register("Powerup", {.templateName = kPowerupTemplateName, .shape = ShapeStation});
    engine.templates().Register(kSlowTimePickupTemplate,
                                [](Entity& e) { BuildPickup(e, Powerup::Kind::SlowTime); });
    engine.templates().Register(kDashPickupTemplate, [](Entity& e) { BuildPickup(e, Powerup::Kind::Dash); });
    for (const char* name : {kSlowTimePickupTemplate, kDashPickupTemplate})
        level::PieceKinds::Register(name, {.templateName = name});
}

}  // namespace vl::content
