#include "content/PowerupTemplate.h"

#include <memory>

#include "content/SceneBuilding.h"
#include "flow/PieceKinds.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/combat/Powerup.h"

namespace vl::content {

namespace {

constexpr const char* kFlashController = "PowerupFlash";
constexpr int kPowerupSortOrder = 9;  // under the HUD, whose pause menu dims it with the rest
const Vector3 kHidden{0.0f, 0.0f, 1.0f};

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
    Icon(scene, group, "SlowTimeIcon", "Slowmo", "SLOW TIME  G", {0.3f, 0.65f, 1.0f, 0.9f});
    Icon(scene, group, "DashIcon", "Dash", "DASH  G", {1.0f, 0.62f, 0.1f, 0.9f});
    Entity& flash = AddScreen(scene, screen, "BlueScreen");
    flash.SetTag("BlueScreen");
    Image& wash = flash.Add<Image>();
    wash.color = {0.25f, 0.55f, 1.0f, 0.35f};
    wash.raycastTarget = false;
    flash.transform().SetLocalScale(kHidden);
    flash.Add<Animator>().SetController(kFlashController);
    root.Add<Powerup>();
}

}  // namespace

void RegisterPowerupTemplate(Engine& engine) {
    engine.templates().Register(kPowerupTemplateName, BuildPowerupStation);
    level::PieceKinds::Register("Powerup", {.templateName = kPowerupTemplateName});
}

}  // namespace vl::content
