/*
 * Builds the fight's overlays, bars and notices on the play screen's canvas and stores references
 * to them in the player's components, which drive them from then on. AddCombatHud does the wiring,
 * using small builders that other parts of the play screen share. Elements that pop up rest at
 * zero scale and are shown by one-shot animator states, so the four controllers must be registered
 * before an Animator is given one by name.
 */
#include "content/CombatHud.h"

#include <cmath>
#include <memory>

#include "content/AbilityHud.h"
#include "content/SecondaryRig.h"
#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/combat/NewPlayer.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/player_health.h"

namespace vl::content {

namespace {

constexpr const char* kHitMarkerController = "HitMarker";
constexpr const char* kBannerController = "NotificationBanner";
constexpr const char* kDamageController = "DamageOverlay";
constexpr const char* kDeathController = "DeathNotice";

const Color kTrackColor{0.0f, 0.0f, 0.0f, 0.45f};
// Zero width and height make an element vanish while it stays active, so its Animator can keep
// running.
const Vector3 kHidden{0.0f, 0.0f, 1.0f};
const Vector3 kShown{1.0f, 1.0f, 1.0f};

// A controller whose resting state hides the element and whose one-shot state shows it, then rests.
void RegisterPopController(const char* name, const char* state, std::vector<Keyframe> keys, float length) {
    auto ctl = std::make_shared<AnimatorController>(name);
    AnimatorLayer& layer = ctl->AddLayer("Base");
    // A single key holds the scale at zero for as long as the state lasts.
    layer.AddState("Idle", ScaleClip("HudIdle", 1.0f, {{0.0f, kHidden}}));
    layer.AddState(state, ScaleClip(state, length, std::move(keys)));
    // Index 1 is the one-shot state because Idle was added first; swapping the two AddState calls
    // would put the transition on Idle. Exit time 1 means the whole clip plays before the return.
    layer.states[1].AddTransition("Idle").ExitTime(1.0f);
    layer.SetDefaultState("Idle");
    AnimatorControllers::Current().Register(ctl);
}

void RegisterHudControllers() {
    // The controllers are registered as a set, so finding the hit marker's stands for all four and
    // a second play screen reuses them.
    if (AnimatorControllers::Current().Find(kHitMarkerController) != nullptr) return;
    // Appears at 1.4 times its size and shrinks to nothing in a quarter of a second.
    RegisterPopController(kHitMarkerController, "Hit", {{0.0f, {1.4f, 1.4f, 1.0f}}, {0.25f, kHidden}}, 0.25f);
    // Grows in 0.12 s, stays at full size until 1.6 s and is gone at 1.8 s.
    RegisterPopController(kBannerController, "NotificationAnim",
                          {{0.0f, kHidden}, {0.12f, kShown}, {1.6f, kShown}, {1.8f, kHidden}}, 1.8f);
    // The red frame at the screen's edges is pushed off screen as it grows.
    RegisterPopController(kDamageController, "TakeDamage", {{0.0f, kShown}, {0.45f, {1.35f, 1.35f, 1.0f}}}, 0.45f);
    // Full size from 0.15 s to 1.1 s, so the notice can be read for just under a second.
    RegisterPopController(kDeathController, "Dead", {{0.0f, kHidden}, {0.15f, kShown}, {1.1f, kShown}, {1.3f, kHidden}},
                          1.3f);
}

Animator& Pop(Entity& e, const char* controller) {
    Animator& a = e.Add<Animator>();
    a.SetController(controller);
    // Hidden from the start, so nothing flashes up before the Animator first applies Idle.
    e.transform().SetLocalScale(kHidden);
    return a;
}

// Four short strokes round the crosshair's centre, tilted like an X.
Entity& AddHitMarker(Scene& scene, Entity& hud) {
    Entity& marker = HudElement(scene, hud, "HitMarker", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
    for (int i = 0; i < 4; ++i) {
        // The strokes lie at 45, 135, 225 and 315 degrees. The first is placed at about (18.4,
        // 18.4), 26 units from the centre, and turned by the same angle, so its long side points
        // at the crosshair.
        const float angle = 45.0f + 90.0f * static_cast<float>(i);
        const float rad = angle * 3.14159265f / 180.0f;
        Entity& stroke = HudElement(scene, marker, "Stroke", {0.5f, 0.5f}, {std::cos(rad) * 26.0f, std::sin(rad) * 26.0f},
                                 {18.0f, 4.0f});
        stroke.transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, angle));
        HudFill(stroke, Color::white());
    }
    return marker;
}

// A red frame along the four edges of the screen.
Entity& AddDamageFrame(Scene& scene, Entity& hud) {
    Entity& frame = AddScreen(scene, hud, "DamageOverlay");
    const Color red{0.9f, 0.05f, 0.05f, 0.45f};
    // Each strip is centred on its edge of the screen, so only the inner 45 of its 90 units show.
    const struct {
        Vector2 anchor, size;
    } edges[] = {{{0.5f, 1.0f}, {4000.0f, 90.0f}}, {{0.5f, 0.0f}, {4000.0f, 90.0f}},
                 {{0.0f, 0.5f}, {90.0f, 4000.0f}}, {{1.0f, 0.5f}, {90.0f, 4000.0f}}};
    for (const auto& edge : edges) HudFill(HudElement(scene, frame, "Edge", edge.anchor, {0.0f, 0.0f}, edge.size), red);
    return frame;
}

}  // namespace

// The position is that of the element's centre, measured from the anchor, a fraction of the
// parent: {0, 0} is its bottom-left corner and {1, 1} its top-right.
Entity& HudElement(Scene& scene, Entity& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    Entity& e = scene.CreateEntity(name, &parent.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.SetAnchor(anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return e;
}

Image& HudFill(Entity& e, const Color& color) {
    Image& image = e.Add<Image>();
    image.color = color;
    // Several of these fills span the whole screen and would otherwise catch touches meant for
    // what lies under them.
    image.raycastTarget = false;
    return image;
}

Slider& HudBar(Scene& scene, Entity& hud, const char* name, Vector2 position, const Color& color, float maximum,
               const char* label) {
    constexpr Vector2 kBarSize{420.0f, 28.0f};
    constexpr Vector2 kLabelSize{200.0f, 32.0f};
    // With its centre at x = 250 and a width of 420, a bar starts 40 units from the left edge.
    Entity& bar = HudElement(scene, hud, name, {0.0f, 0.0f}, position, kBarSize);
    HudFill(bar, kTrackColor);
    // The offset is 310 + 12 = 322 from the bar's centre. The label is 200 wide, so its box starts
    // at 222, 12 units past the bar's end at 210.
    Text& text = *AddLabel(scene, bar, label, {(kBarSize.x + kLabelSize.x) * 0.5f + 12.0f, 0.0f}, 24.0f, kLabelSize)
                      .Get<Text>();
    text.alignment = TextAnchor::MiddleLeft;  // in the text colour: the bars' own hues vanish on grey floors
    Entity& fill = AddScreen(scene, bar, "Fill");
    HudFill(fill, color);
    Slider& slider = bar.Add<Slider>();
    // The slider only displays a value; the player cannot drag it.
    slider.interactable = false;
    slider.fillRect = fill.Get<RectTransform>();
    slider.maxValue = maximum;
    slider.value = maximum;
    return slider;
}

void AddCombatHud(Scene& scene, Entity& hud, Entity* player) {
    NewPlayer* vitals = player != nullptr ? player->Get<NewPlayer>() : nullptr;
    // Without a NewPlayer on the root the whole fight display is left out, the ability and drink
    // parts below included.
    if (vitals == nullptr) return;
    RegisterHudControllers();

    Entity& lowHealth = AddScreen(scene, hud, "LowHealth");
    // The root must carry player_health beside NewPlayer. The tint starts with zero alpha, so it
    // is invisible until that is raised.
    vitals->Get<player_health>()->imageLowHealth = HudFill(lowHealth, {0.7f, 0.0f, 0.0f, 0.0f});
    Entity& damage = AddDamageFrame(scene, hud);
    vitals->CanvasAnim = Pop(damage, kDamageController);

    // Health as it stands now becomes the bar's full mark, so build the screen while the player
    // has full health.
    vitals->hpslider =
        HudBar(scene, hud, "HealthBar", {250.0f, 80.0f}, palette::Current().danger, vitals->Health, "HEALTH");
    vitals->slowmoSlider =
        HudBar(scene, hud, "SlowmoBar", {250.0f, 40.0f}, palette::Current().info, NewPlayer::kSlowmoFull, "SLOW");

    Entity& ammo = AddLabel(scene, hud, "", {-200.0f, 70.0f}, 64.0f, {360.0f, 90.0f});
    ammo.SetName("AmmoCounter");
    // Moved to the bottom-right corner, from which the offset of -200, 70 is then measured.
    ammo.Get<RectTransform>()->SetAnchor({1.0f, 0.0f});
    std::vector<NewWeapon*> guns;
    player->GetAllInChildren<NewWeapon>(guns, true);
    // One counter serves all the guns found, each holding a reference to the same text.
    for (NewWeapon* gun : guns) gun->ammoText = ammo.Get<Text>();

    Entity& marker = AddHitMarker(scene, hud);
    vitals->Hitmarker = Pop(marker, kHitMarkerController);

    Entity& banner = AddLabel(scene, hud, "", {0.0f, -160.0f}, 54.0f, {1200.0f, 80.0f});
    banner.SetName("NotificationBanner");
    // Anchored to the middle of the top edge, so the offset puts it 160 units below that edge.
    banner.Get<RectTransform>()->SetAnchor({0.5f, 1.0f});
    vitals->NotificationText = banner.Get<Text>();
    vitals->notifAnim = Pop(banner, kBannerController);

    Entity& deathFade = AddScreen(scene, hud, "DeathFade");
    vitals->Get<player_health>()->imageDie = HudFill(deathFade, {0.0f, 0.0f, 0.0f, 0.0f});
    // The wording is fixed here; the Animator only changes the notice's scale.
    Entity& notice = AddLabel(scene, hud, "You died", {0.0f, 80.0f}, 110.0f, {900.0f, 140.0f});
    notice.SetName("DeathNotice");
    notice.Get<Text>()->color = palette::Current().danger;
    vitals->DeathAnim = Pop(notice, kDeathController);
    AddAbilityHud(scene, hud, *player);
    AddDrinkBoostBar(scene, hud, *player);
}

}  // namespace vl::content
