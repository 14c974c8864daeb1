/*
 * Builds the open world from the embedded city level and gives it a day and a night. The level
 * comes first, because the look is put together by searching the finished scene for its sun, lamps
 * and lit windows. The look then gathers skies, lights, ambience and the tint overlay, and the
 * director receives the same objects so that both act on one set. The two ambience loops are
 * synthesised in code, and the tint is driven by animation clips. The overlay's controller is
 * fetched by name, so registration has to come before the scene is built.
 */
#include "content/OpenWorldScene.h"

#include <memory>
#include <vector>

#include "content/CityPieces.h"
#include "content/CourseScene.h"
#include "content/EmbeddedLevels.h"
#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "flow/FadeImage.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/combat/NewPlayer.h"
#include "world/DayNightLook.h"
#include "world/SpawnManager.h"

namespace vl::content {

namespace {

using S = AudioSynth;

constexpr int kOverlaySortOrder = 5;      // under the HUD
constexpr float kOverlayPeak = 0.55f;     // opacity at the height of a flip's tint
constexpr float kOverlaySeconds = 3.0f;   // a flip's tint, in and out
constexpr float kAmbienceSeconds = 8.0f;  // loop length
constexpr float kFlashlightRange = 22.0f;       // m
constexpr float kFlashlightIntensity = 1.8f;
// Alpha is zero in both tints, so nothing shows until the animated driver supplies the opacity.
const Color kMorningTint{1.0f, 0.72f, 0.35f, 0.0f};
const Color kNightTint{0.05f, 0.08f, 0.25f, 0.0f};
const Color kMoonColor{0.55f, 0.65f, 0.95f, 1.0f};
constexpr float kMoonIntensity = 0.22f;

// The top colour is given twice, as the material's base colour and as the sky shader's own
// property.
std::shared_ptr<Material> Sky(const Color& top, const Color& horizon) {
    auto sky = Material::Create(top, std::string(Shaders::Sky));
    sky->SetColor("_SkyTop", top);
    sky->SetColor("_SkyHorizon", horizon);
    return sky;
}

// Birdsong over a soft wind: short chirps that glide up, scattered over the loop.
SynthBuffer MorningLoop() {
    SynthBuffer b = S::Noise(kAmbienceSeconds, 0.25f, 71);
    S::LowPass(b, 500.0f);
    // Each pair is a start time in seconds and a starting pitch in hertz. The last chirp starts at
    // 7.1 and lasts 0.09, so it ends before the 8-second loop does and is not cut at the seam.
    const float chirps[][2] = {{0.4f, 2900.0f}, {1.3f, 3400.0f}, {1.45f, 3600.0f}, {3.1f, 3100.0f},
                               {4.6f, 3800.0f}, {4.75f, 4000.0f}, {6.2f, 2700.0f}, {7.1f, 3300.0f}};
    for (const auto& c : chirps) {
        // Each chirp rises by 30 percent: the first goes from 2900 to 3770 Hz.
        SynthBuffer chirp = S::Sweep(Waveform::Sine, c[1], c[1] * 1.3f, 0.09f, 0.5f);
        S::ApplyEnvelope(chirp, {0.01f, 0.03f, 0.6f, 0.04f});
        S::MixInto(b, chirp, 0.7f, c[0]);
    }
    // Both loops are normalised to the same level, so day and night stay alike in loudness; change
    // the two together.
    S::Normalize(b, 0.5f);
    return b;
}

// Crickets over a low hum of the city.
SynthBuffer NightLoop() {
    // 55 Hz over 8 seconds makes 440 whole cycles, so the hum meets itself at the seam without a
    // jump. Another pitch or length should keep the product whole.
    SynthBuffer b = S::Tone(Waveform::Sine, 55.0f, kAmbienceSeconds, 0.3f);
    SynthBuffer air = S::Noise(kAmbienceSeconds, 0.2f, 83);
    S::LowPass(air, 250.0f);
    S::MixInto(b, air);
    for (int i = 0; i < 16; ++i) {
        SynthBuffer chirp = S::Tone(Waveform::Square, 4400.0f, 0.12f, 0.15f);
        S::ApplyEnvelope(chirp, {0.005f, 0.03f, 0.4f, 0.05f});
        // The chirps start at 0.25, 0.75 and so on up to 7.75 seconds. The last ends at 7.87, and
        // the next pass begins its first half a second after that start, so the rhythm carries on
        // over the seam.
        S::MixInto(b, chirp, 0.5f, 0.25f + 0.5f * static_cast<float>(i));
    }
    S::Normalize(b, 0.5f);
    return b;
}

// Sets up a looping source in the effects group but does not start it; the caller hands it on to
// the look.
AudioSource& AddAmbience(Scene& scene, const char* name, std::shared_ptr<AudioClip> clip) {
    Entity& e = scene.CreateEntity(name);
    AudioSource& source = e.Add<AudioSource>();
    source.SetClip(std::move(clip));
    source.SetLoop(true);
    source.SetMixerGroup(Mixer::Group(Mixer::kEffects));
    return source;
}

// The driver's x position carries the opacity: 0 at the start, 0.55 after 0.9 seconds, back to 0
// at 3 seconds. The tint therefore comes in faster than it fades.
ClipPtr TintClip(const char* name, const char* driver) {
    auto clip = std::make_shared<Clip>(name, kOverlaySeconds);
    clip->AddTrack(driver, TrackProperty::Position,
                   {{0.0f, {0.0f, 0, 0}}, {kOverlaySeconds * 0.3f, {kOverlayPeak, 0, 0}}, {kOverlaySeconds, {0.0f, 0, 0}}},
                   Interpolation::Smooth);
    return clip;
}

void RegisterOverlayController() {
    // The registry is not tied to this scene, so a repeated call keeps the controller already
    // there.
    if (AnimatorControllers::Current().Find(kOverlayControllerName) != nullptr) return;
    auto ctl = std::make_shared<AnimatorController>(kOverlayControllerName);
    AnimatorLayer& layer = ctl->AddLayer("Base");
    // Has no clip and is the default, so the overlay stays clear until one of the tint states is
    // entered.
    layer.AddState("Idle");
    // The driver names in these two clips must match the child objects made for the overlay's
    // tints, or the curves have nothing to move.
    layer.AddState(DayNightLook::kMorningState, TintClip("MorningTint", "MorningAlpha"));
    layer.AddState(DayNightLook::kNightState, TintClip("NightTint", "NightAlpha"));
    layer.SetDefaultState("Idle");
    AnimatorControllers::Current().Register(ctl);
}

// A full-screen tint whose opacity an animated driver child of `overlay` sets.
void AddTint(Scene& scene, Entity& overlay, const char* name, const char* driver, const Color& color) {
    Entity& tint = AddScreen(scene, overlay, name);
    tint.Add<Image>().color = color;
    // The driver hangs under the overlay, beside the tint and not below it, because the animator
    // sits on the overlay and its clips name the driver as a direct child.
    Entity& alpha = scene.CreateEntity(driver, &overlay.transform());
    tint.Add<FadeImage>().driver = alpha;
}

Animator& AddOverlay(Scene& scene) {
    Entity& canvas = AddCanvas(scene, "MorningNightCanvas", kOverlaySortOrder);
    Entity& overlay = AddScreen(scene, canvas, "MorningNightOverlay");
    AddTint(scene, overlay, "Morning", "MorningAlpha", kMorningTint);
    AddTint(scene, overlay, "Night", "NightAlpha", kNightTint);
    Animator& anim = overlay.Add<Animator>();
    anim.SetController(kOverlayControllerName);
    return anim;
}

// Needs the level already built, since lamps and windows are found by tag; those added later would
// not take part in the change. The player may be null, which only leaves out the flashlight.
DayNightLook& AddLook(Scene& scene, Entity* player) {
    Entity& e = scene.CreateEntity(kDayNightLookName);
    DayNightLook& look = e.Add<DayNightLook>();
    look.DayMaterial = Sky({0.23f, 0.45f, 0.80f, 1.0f}, {0.72f, 0.80f, 0.88f, 1.0f});
    look.NightMaterial = Sky({0.01f, 0.015f, 0.05f, 1.0f}, {0.07f, 0.09f, 0.17f, 1.0f});
    // Found by name; if there is no such entity the list of day lights stays empty.
    if (Entity* sun = scene.FindEntity("Sun")) look.Lights.emplace_back(*sun);

    Entity& moon = scene.CreateEntity("Moon");
    moon.transform().SetEulerAngles({35.0f, 150.0f, 0.0f});
    moon.Add<Light>(LightType::Directional, kMoonColor, kMoonIntensity);
    // The moon joins the lamps' lights in one list, so they are switched as a group.
    look.nightLights.emplace_back(moon);
    std::vector<Entity*> found;
    scene.FindEntitiesWithTag(kLampHeadTag, found);
    for (Entity* head : found) {
        if (MeshRenderer* r = head->Get<MeshRenderer>()) look.glowing.emplace_back(*r);
        // The light is a sibling of the lamp's head, reached through their common parent, so a
        // tagged head must not be a root object.
        if (Transform* light = head->transform().parent()->Find(kLampLightName)) look.nightLights.emplace_back(light->entity());
    }
    // The list is used again for the windows and starts empty, so no lamp head is gathered a
    // second time.
    found.clear();
    scene.FindEntitiesWithTag(kLitWindowTag, found);
    for (Entity* window : found)
        if (MeshRenderer* r = window->Get<MeshRenderer>()) look.glowing.emplace_back(*r);

    // The flashlight rides on the player's camera, a little ahead so it lights what is looked at.
    if (Camera* camera = player != nullptr ? player->GetInChildren<Camera>(true) : nullptr) {
        // Parented to the camera, so it turns with the view. Without a camera the look's
        // flashlight stays unset, and the director is given that same unset link.
        Entity& flash = AddChild(camera->entity(), "Flashlight", {0.0f, -0.2f, 1.5f});
        flash.Add<Light>(LightType::Point, Color{1.0f, 0.95f, 0.85f, 1.0f}, kFlashlightIntensity).range = kFlashlightRange;
        look.flashLight = flash;
    }
    look.MorningNightOverlay = AddOverlay(scene);
    look.morningambience = AddAmbience(scene, "MorningAmbience",
                                       S::LazyClip("MorningAmbience", kAmbienceSeconds, S::kDefaultRate, MorningLoop));
    look.nightambience =
        AddAmbience(scene, "NightAmbience", S::LazyClip("NightAmbience", kAmbienceSeconds, S::kDefaultRate, NightLoop));
    // The first look comes with the scene, so its first picture is right.
    look.SetDay(look.isDay);
    return look;
}

// The director with the city's populations, its clock and what its switches turn over.
void AddDirector(Scene& scene, Levelmanager& hub, DayNightLook& look) {
    // Copies its links from a look that is already filled in. A light added to the look's list
    // afterwards would not appear in the director's own list.
    SpawnManager& d = scene.CreateEntity("SpawnManager").Add<SpawnManager>();
    d.lvlmanager = hub;
    d.Medium = true;
    d.zombie_horde_Number = 4;
    d.zombies_in_horde = 5;
    d.roaming_Zombies = 14;
    d.roaming_ExplosiveZombies = 3;
    d.merc_horde_Number = 3;
    d.mercs_in_horde = 4;
    d.numberofAmmoBoxinBuilding = 10;
    d.numberofAmmoBox = 10;
    d.numberofMoneyInBuilding = 10;
    d.numberofMoney = 20;
    d.numberofGold = 5;
    d.TimePerDay = 300.0f;
    d.EventsCycleTime = 60.0f;
    d.look = look;
    d.flashLight = look.flashLight;
    d.MorningNightOverlay = look.MorningNightOverlay;
    d.DayMaterial = look.DayMaterial;
    d.NightMaterial = look.NightMaterial;
    d.fogDay = look.fogDay;
    d.fogNight = look.fogNight;
    d.Lights = look.Lights;
    d.morningambience = look.morningambience;
    d.nightambience = look.nightambience;
}

void BuildOpenWorld(Scene& scene) {
    const BuiltLevel built = BuildLevel(scene, level::Parse(LevelFileText(kCityLevelFile)));
    // A level without a player is allowed here, and the run flow and the look are then passed the
    // null as well.
    if (built.player != nullptr)
        if (NewPlayer* vitals = built.player->GetInChildren<NewPlayer>(true)) vitals->RespawnAtStart = false;
    Levelmanager& hub = AddRunFlow(scene, built.player);
    // The look is built as an argument, so it is complete before the director's setup begins.
    AddDirector(scene, hub, AddLook(scene, built.player));

    // The pause screen and the loader used below come from the run flow, so this button can only
    // be added after it.
    Entity& pause = hub.PauseUI->entity();
    AddButton(scene, pause, "Course", {0.0f, -330.0f}, {[&] {
                  OperationBinding b = OperationBinding::To(*hub.lvlload, "LoadLevel");
                  b.intArgument = kCourseSceneIndex;
                  return b;
              }()});
}

}  // namespace

// Pieces and controller are registered ahead of the scene because its builder, run later on load,
// depends on them.
void RegisterOpenWorldScene(Engine& engine) {
    RegisterLevelPieces(engine);
    RegisterCityPieces(engine);
    RegisterOverlayController();
    engine.sceneRegistry().Register(kOpenWorldSceneName, kOpenWorldSceneIndex, BuildOpenWorld);
}

}  // namespace vl::content
