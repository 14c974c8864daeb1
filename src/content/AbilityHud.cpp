#include "content/AbilityHud.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/CombatHud.h"
#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/combat/PlayerAttack.h"
#include "player/combat/WheelPointer.h"

namespace vl::content {

namespace {

using C = ConditionMode;

const Vector3 kHidden{0.0f, 0.0f, 1.0f};
const Vector3 kShown{1.0f, 1.0f, 1.0f};
const Color kStaminaColor{0.95f, 0.8f, 0.25f, 1.0f};
const Color kSectorColor{0.08f, 0.1f, 0.14f, 0.75f};
constexpr float kWheelRadius = 230.0f;                 // canvas units from the centre to a sector
constexpr float kDiscRadius = 365.0f;                  // the backing disc, just past the sectors' corners
constexpr float kHubRadius = 95.0f;
constexpr float kPointerRadius = 68.0f;                // the pointer's marker runs round inside the hub
constexpr int kEffectsSortOrder = 3;                   // beneath the touch controls and the HUD's bars
constexpr std::array<const char*, PlayerAttack::kAbilityCount> kAbilityNames = {"Blink", "Stim", "Grapple", "Shield",
                                                                                "Crash"};

ClipPtr Scale(const char* name, const char* path, float length, std::vector<Keyframe> keys) {
    auto clip = std::make_shared<Clip>(name, length, false);
    clip->AddTrack(path, TrackProperty::Scale, std::move(keys), Interpolation::Linear);
    return clip;
}

// Layer 0 the crash tint, 1 the blink's streaks, 2 the stim tint, 3 the shield's bubble; each layer
// moves only its own element.
void RegisterEffectsController() {
    if (AnimatorControllers::Current().Find(kAbilityEffectsController) != nullptr) return;
    auto ctl = std::make_shared<AnimatorController>(kAbilityEffectsController);
    ctl->AddParameter("IsStim", ParameterType::Bool);
    AnimatorLayer& crash = ctl->AddLayer("Crash");
    crash.AddState("None", Scale("CrashNone", "CrashTint", 0.1f, {{0.0f, kHidden}}));
    // Up at once, held through the whole crash, gone as it ends 5 s after the key.
    crash.AddState("CrashEffect",
                   Scale("CrashEffect", "CrashTint", 5.0f,
                         {{0.0f, kHidden}, {0.15f, kShown}, {4.8f, kShown}, {5.0f, kHidden}}))
        .AddTransition("None")
        .ExitTime(1.0f);
    crash.SetDefaultState("None");
    AnimatorLayer& dash = ctl->AddLayer("Dash");
    dash.AddState("None", Scale("DashNone", "BlinkStreaks", 0.1f, {{0.0f, kHidden}}));
    dash.AddState("DashEffect", Scale("DashEffect", "BlinkStreaks", 0.5f,
                                      {{0.0f, {0.2f, 1.0f, 1.0f}}, {0.1f, kShown}, {0.5f, {1.6f, 0.0f, 1.0f}}}))
        .AddTransition("None")
        .ExitTime(1.0f);
    dash.SetDefaultState("None");
    AnimatorLayer& stim = ctl->AddLayer("Stim");
    stim.AddState("NoStim", Scale("NoStim", "StimTint", 0.1f, {{0.0f, kHidden}}));
    stim.AddState("Stim", Scale("Stim", "StimTint", 0.8f, {{0.0f, kShown}, {0.4f, {1.04f, 1.04f, 1.0f}}, {0.8f, kShown}}))
        .AddTransition("NoStim")
        .When(C::IfNot, "IsStim");
    stim.states[0].AddTransition("Stim").When(C::If, "IsStim");
    stim.SetDefaultState("NoStim");
    AnimatorLayer& shield = ctl->AddLayer("Shield");
    shield.AddState("ShieldIdle", Scale("ShieldIdle", "ShieldBubble", 0.1f, {{0.0f, kHidden}}));
    shield.AddState("ShieldOpen", Scale("ShieldOpen", "ShieldBubble", 0.25f, {{0.0f, {1.6f, 1.6f, 1.0f}}, {0.25f, kShown}}));
    shield.AddState("ShieldClose", Scale("ShieldClose", "ShieldBubble", 0.25f, {{0.0f, kShown}, {0.25f, {1.6f, 1.6f, 1.0f}}, {0.26f, kHidden}}))
        .AddTransition("ShieldIdle")
        .ExitTime(1.0f);
    shield.SetDefaultState("ShieldIdle");
    AnimatorControllers::Current().Register(ctl);
}

// A frame of four bars along the screen's edges, `thickness` deep.
void EdgeFrame(Scene& scene, Entity& parent, const Color& color, float thickness) {
    const struct {
        Vector2 anchor, size;
    } edges[] = {{{0.5f, 1.0f}, {4000.0f, thickness}}, {{0.5f, 0.0f}, {4000.0f, thickness}},
                 {{0.0f, 0.5f}, {thickness, 4000.0f}}, {{1.0f, 0.5f}, {thickness, 4000.0f}}};
    for (const auto& edge : edges) HudFill(HudElement(scene, parent, "Edge", edge.anchor, {}, edge.size), color);
}

// The tints wash the view only: on a canvas of their own beneath the controls and the bars, which
// stay readable through a crash or a stim.
void AddEffects(Scene& scene, PlayerAttack& attack) {
    Entity& canvas = AddCanvas(scene, "AbilityEffectsCanvas", kEffectsSortOrder);
    Entity& effects = AddScreen(scene, canvas, "AbilityEffects");
    Entity& crash = AddScreen(scene, effects, "CrashTint");
    HudFill(crash, {0.25f, 0.1f, 0.55f, 0.28f});
    EdgeFrame(scene, crash, {0.45f, 0.2f, 0.9f, 0.5f}, 70.0f);
    // The blink's trail: streaks rushing out past the view's sides, brightest at the screen's edge and
    // fading towards the middle, which stays clear to see where the blink goes.
    Entity& streaks = AddScreen(scene, effects, "BlinkStreaks");
    constexpr int kStreakRows = 7;
    constexpr float kSegment = 120.0f;  // canvas units of one fading piece of a streak
    const float segmentAlpha[] = {0.6f, 0.35f, 0.15f};
    for (int i = 0; i < 2 * kStreakRows; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;  // left edge, then right
        const int row = i / 2;
        const float y = -390.0f + 130.0f * static_cast<float>(row) + (i % 2 == 0 ? 25.0f : -20.0f);
        const float inset = 40.0f * static_cast<float>((row * 3 + i) % 4);  // ragged ends
        for (int piece = 0; piece < 3; ++piece) {
            const float x = side * (inset + kSegment * (static_cast<float>(piece) + 0.5f));
            HudFill(HudElement(scene, streaks, "Streak", {side > 0.0f ? 0.0f : 1.0f, 0.5f}, {x, y}, {kSegment, 5.0f}),
                    {0.85f, 0.95f, 1.0f, segmentAlpha[piece]});
        }
    }
    Entity& stim = AddScreen(scene, effects, "StimTint");
    // Warm at the edges, barely over the middle: a wash over the sky would turn it grey.
    HudFill(stim, {1.0f, 0.45f, 0.1f, 0.06f});
    EdgeFrame(scene, stim, {1.0f, 0.4f, 0.05f, 0.3f}, 60.0f);
    EdgeFrame(scene, stim, {1.0f, 0.6f, 0.15f, 0.45f}, 18.0f);
    // The shield's bubble: a pale blue wash bounded by a brighter rim round the view.
    Entity& shield = AddScreen(scene, effects, "ShieldBubble");
    // Layered rims fade inwards, so the edge reads as the curve of a bubble rather than a flat border.
    HudFill(shield, {0.3f, 0.75f, 1.0f, 0.1f});
    EdgeFrame(scene, shield, {0.45f, 0.85f, 1.0f, 0.12f}, 140.0f);
    EdgeFrame(scene, shield, {0.45f, 0.85f, 1.0f, 0.22f}, 60.0f);
    EdgeFrame(scene, shield, {0.7f, 0.95f, 1.0f, 0.5f}, 14.0f);
    for (const char* name : {"CrashTint", "BlinkStreaks", "StimTint", "ShieldBubble"})
        effects.transform().Find(name)->SetLocalScale(kHidden);
    Animator& animator = effects.Add<Animator>();
    animator.SetController(kAbilityEffectsController);
    attack.AbilityEffects = animator;
}

void AddStaminaBar(Scene& scene, Entity& hud, PlayerAttack& attack) {
    Slider& slider = HudBar(scene, hud, "StaminaBar", {250.0f, 120.0f}, kStaminaColor, PlayerAttack::kStaminaCap, "STAMINA");
    slider.value = attack.currentStamina;
    attack.StaminaSlider = slider;
}

// Five sectors round the centre, clockwise from the top, each a plain and a highlighted tile.
void AddWheel(Scene& scene, Entity& hud, PlayerAttack& attack) {
    Entity& wheel = HudElement(scene, hud, "AbilityWheel", {0.5f, 0.5f}, {}, {2.0f * kWheelRadius, 2.0f * kWheelRadius});
    HudFill(HudElement(scene, wheel, "Disc", {0.5f, 0.5f}, {}, {2.0f * kDiscRadius, 2.0f * kDiscRadius}),
            {0.04f, 0.05f, 0.08f, 0.45f})
        .sprite = "Circle";
    HudFill(HudElement(scene, wheel, "Hub", {0.5f, 0.5f}, {}, {2.0f * kHubRadius, 2.0f * kHubRadius}),
            {0.04f, 0.05f, 0.08f, 0.55f})
        .sprite = "Circle";
    attack.AbilitySelectedUI.clear();
    attack.AbilityNotSelectedUI.clear();
    for (int sector = 0; sector < PlayerAttack::kAbilityCount; ++sector) {
        // The sector's middle, measured counter-clockwise from the top as the pointer's angle is.
        const float angle = Mathf::Repeat(-PlayerAttack::kSectorDegrees * static_cast<float>(sector), 360.0f);
        const float rad = angle * Mathf::Deg2Rad;
        const Vector2 at{-std::sin(rad) * kWheelRadius, std::cos(rad) * kWheelRadius};
        const std::string name = kAbilityNames[static_cast<std::size_t>(sector)];
        Entity& plain = HudElement(scene, wheel, name, {0.5f, 0.5f}, at, {210.0f, 120.0f});
        HudFill(plain, kSectorColor);
        AddLabel(scene, plain, name, {}, 40.0f, {210.0f, 120.0f});
        Entity& lit = HudElement(scene, wheel, name + "Selected", {0.5f, 0.5f}, at, {250.0f, 144.0f});
        HudFill(lit, palette::Current().accent);  // the accent of what the player can use
        AddLabel(scene, lit, name, {}, 48.0f, {250.0f, 144.0f}).Get<Text>()->color = {0.05f, 0.05f, 0.08f, 1.0f};
        lit.SetActive(false);
        attack.AbilityNotSelectedUI.emplace_back(plain);
        attack.AbilitySelectedUI.emplace_back(lit);
    }
    Entity& pivot = HudElement(scene, wheel, "ChooserPivot", {0.5f, 0.5f}, {}, {1.0f, 1.0f});
    // White, so it shows over the lit sector's accent as well as over the hub.
    Entity& knob = HudElement(scene, pivot, "ChooserKnob", {0.5f, 0.5f}, {0.0f, kPointerRadius}, {38.0f, 38.0f});
    HudFill(knob, {1.0f, 1.0f, 1.0f, 0.9f}).sprite = "Circle";
    knob.Add<WheelPointer>().radius = kPointerRadius;
    attack.ChooserPivot = pivot;
    attack.AbilitywheelUI = wheel;
    wheel.SetActive(false);
}

}  // namespace

void AddAbilityHud(Scene& scene, Entity& hud, Entity& player) {
    PlayerAttack* attack = player.GetInChildren<PlayerAttack>(true);
    if (attack == nullptr) return;
    RegisterEffectsController();
    AddEffects(scene, *attack);
    AddStaminaBar(scene, hud, *attack);
    AddWheel(scene, hud, *attack);
}

}  // namespace vl::content
