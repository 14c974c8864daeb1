#include "content/RunFlowContent.h"

#include <memory>

#include "content/CombatHud.h"
#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "content/SettingsScreens.h"
#include "content/Sounds.h"
#include "flow/FadeImage.h"
#include "flow/Fader.h"
#include "flow/GhostRunner.h"
#include "flow/LevelFinish.h"
#include "content/ShopScreen.h"
#include "flow/MenuNavigator.h"
#include "flow/OutOfBounds.h"
#include "flow/PauseKey.h"
#include "flow/RestartUI.h"
#include "flow/RunHud.h"
#include "flow/RunRecorder.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/combat/NewPlayer.h"

namespace vl::content {

namespace {

constexpr int kLoaderSortOrder = 100;  // the loader's fade covers everything, the music title too
constexpr int kFaderSortOrder = 90;
constexpr int kHudSortOrder = 10;

// A clip moving the "Alpha" driver child's x between opacities.
ClipPtr AlphaClip(const char* name, float length, std::vector<Keyframe> keys) {
    auto clip = std::make_shared<Clip>(name, length);
    clip->AddTrack("Alpha", TrackProperty::Position, std::move(keys));
    return clip;
}

// A black full-screen image whose opacity follows an animated driver child named "Alpha".
Entity& AddOverlay(Scene& scene, Entity& parent, float startAlpha) {
    Entity& overlay = AddScreen(scene, parent, "Overlay");
    Image& image = overlay.Add<Image>();
    image.color = {0.0f, 0.0f, 0.0f, startAlpha};
    image.raycastTarget = false;
    Entity& alpha = scene.CreateEntity("Alpha", &parent.transform());
    alpha.transform().SetLocalPosition({startAlpha, 0.0f, 0.0f});
    overlay.Add<FadeImage>().driver = alpha;
    return overlay;
}

// A trigger volume at the root of the scene: world centre, size as its scale.
Entity& AddTriggerBox(Scene& scene, const char* name, const Vector3& centre, const Vector3& size) {
    Entity& e = scene.CreateEntity(name);
    e.transform().SetPosition(centre);
    e.transform().SetLocalScale(size);
    return e;
}

}  // namespace

void RegisterFlowControllers() {
    if (AnimatorControllers::Current().Find(kLoaderControllerName) != nullptr) return;
    using C = ConditionMode;
    {
        auto ctl = std::make_shared<AnimatorController>(kLoaderControllerName);
        ctl->AddParameter("Load", ParameterType::Bool);
        AnimatorLayer& layer = ctl->AddLayer("Base");
        layer.AddState("FadeIn", AlphaClip("LoaderFadeIn", 0.5f, {{0.0f, {1.0f, 0, 0}}, {0.5f, {0.0f, 0, 0}}}));
        layer.AddState("Clear", AlphaClip("LoaderClear", 1.0f, {{0.0f, {0.0f, 0, 0}}}));
        layer.AddState("FadeOut", AlphaClip("LoaderFadeOut", 0.45f, {{0.0f, {0.0f, 0, 0}}, {0.45f, {1.0f, 0, 0}}}));
        // States are added first: adding one may move the others.
        layer.states[0].AddTransition("FadeOut").When(C::If, "Load");
        layer.states[0].AddTransition("Clear").ExitTime(1.0f);
        layer.states[1].AddTransition("FadeOut").When(C::If, "Load");
        layer.SetDefaultState("FadeIn");
        AnimatorControllers::Current().Register(ctl);
    }
    {
        auto ctl = std::make_shared<AnimatorController>(kFadeControllerName);
        AnimatorLayer& layer = ctl->AddLayer("Base");
        layer.AddState("Clear", AlphaClip("FadeClear", 1.0f, {{0.0f, {0.0f, 0, 0}}}));
        layer.AddState("FadeBlack", AlphaClip("FadeBlack", 1.0f,
                                              {{0.0f, {0.0f, 0, 0}}, {0.45f, {1.0f, 0, 0}}, {0.55f, {1.0f, 0, 0}},
                                               {1.0f, {0.0f, 0, 0}}}));
        layer.SetDefaultState("Clear");
        AnimatorControllers::Current().Register(ctl);
    }
    {
        auto ctl = std::make_shared<AnimatorController>(kMessageControllerName);
        AnimatorLayer& layer = ctl->AddLayer("Base");
        layer.AddState("Hidden", ScaleClip("MessageHidden", 1.0f, {{0.0f, {0.0f, 0.0f, 1.0f}}}));
        layer.AddState("Error", ScaleClip("Error", 0.25f, {{0.0f, {0.2f, 0.2f, 1.0f}}, {0.25f, {1.0f, 1.0f, 1.0f}}}));
        layer.AddState("RemoveError",
                       ScaleClip("RemoveError", 0.2f, {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.2f, {0.0f, 0.0f, 1.0f}}}));
        layer.SetDefaultState("Hidden");
        AnimatorControllers::Current().Register(ctl);
    }
    {
        auto ctl = std::make_shared<AnimatorController>(kPauseControllerName);
        ctl->AddLayer("Base").AddState("Shown");
        AnimatorControllers::Current().Register(ctl);
    }
    {
        auto ctl = std::make_shared<AnimatorController>(kCaptionControllerName);
        ctl->AddParameter("On", ParameterType::Bool);
        AnimatorLayer& layer = ctl->AddLayer("Base");
        layer.AddState("Off", ScaleClip("CaptionOff", 0.2f, {{0.0f, {0.0f, 0.0f, 1.0f}}}));
        layer.AddState("On", ScaleClip("CaptionOn", 0.2f, {{0.0f, {0.0f, 0.0f, 1.0f}}, {0.2f, {1.0f, 1.0f, 1.0f}}}));
        layer.states[0].AddTransition("On").When(C::If, "On");
        layer.states[1].AddTransition("Off").When(C::IfNot, "On");
        AnimatorControllers::Current().Register(ctl);
    }
}

Entity& AddMenuNavigator(Scene& scene, Entity& canvas) {
    // The navigator moves the frame beneath whichever button it highlights.
    Entity& frame = scene.CreateEntity("Highlight", &canvas.transform());
    frame.Add<RectTransform>();
    Image& image = frame.Add<Image>();
    image.color = {1.0f, 0.78f, 0.2f, 0.95f};
    image.raycastTarget = false;
    frame.SetActive(false);
    Entity& e = scene.CreateEntity("MenuNavigator", &canvas.transform());
    e.Add<MenuNavigator>().highlight = frame.Get<RectTransform>();
    return e;
}

GotolvlLoad& AddLoader(Scene& scene) {
    RegisterFlowControllers();
    Entity& canvas = AddCanvas(scene, "Loader", kLoaderSortOrder);
    AddOverlay(scene, canvas, 1.0f);
    canvas.Add<Animator>().SetController(kLoaderControllerName);
    return canvas.Add<GotolvlLoad>();
}

Entity& AddFader(Scene& scene) {
    RegisterFlowControllers();
    Entity& canvas = AddCanvas(scene, "Fader", kFaderSortOrder);
    AddOverlay(scene, canvas, 0.0f);
    canvas.Add<Animator>().SetController(kFadeControllerName);
    canvas.Add<Fader>();
    return canvas;
}

void MakeKillVolume(Entity& e) {
    e.Add<BoxCollider>().isTrigger = true;
    e.Add<OutOfBounds>();
}

void MakeFinishTrigger(Entity& e) {
    e.Add<BoxCollider>().isTrigger = true;
    e.Add<LevelFinish>();
    // A green pad in the trigger's footprint and a gate over it, so the player sees where the run ends.
    // Sizes are fractions of the trigger, which is scaled to the volume.
    const auto part = [&](const char* name, const Vector3& at, const Vector3& size) {
        Entity& child = e.scene().CreateEntity(name, &e.transform());
        child.transform().SetLocalPosition(at);
        child.transform().SetLocalScale(size);
        palette::Paint(child.Add<MeshRenderer>(PrimitiveType::Box, palette::Goal()), Surface::Plain, palette::kGoalGlow);
    };
    // Raised off the floor so it reads as a step to reach, not a painted patch.
    part("FinishPad", {0.0f, -0.5f, 0.0f}, {1.0f, 0.06f, 1.0f});
    part("FinishPostLeft", {-0.48f, 0.0f, 0.0f}, {0.04f, 1.0f, 0.06f});
    part("FinishPostRight", {0.48f, 0.0f, 0.0f}, {0.04f, 1.0f, 0.06f});
    part("FinishBar", {0.0f, 0.48f, 0.0f}, {1.0f, 0.04f, 0.06f});
}

void PlaceFinishPad(Entity& finish, float groundY) {
    Transform* pad = finish.transform().Find("FinishPad");
    const Transform& t = finish.transform();
    if (pad == nullptr || t.localScale().y <= 0.0f) return;
    // Its centre half its height above the ground, so it stands on it.
    const float kPadLift = 0.5f * pad->localScale().y * t.localScale().y;
    Vector3 local = pad->localPosition();
    local.y = (groundY + kPadLift - t.position().y) / t.localScale().y;
    pad->SetLocalPosition(local);
}

Entity& AddKillVolume(Scene& scene, const Vector3& centre, const Vector3& size) {
    Entity& e = AddTriggerBox(scene, "OutOfBounds", centre, size);
    MakeKillVolume(e);
    return e;
}

Entity& AddFinishTrigger(Scene& scene, const Vector3& centre, const Vector3& size) {
    Entity& e = AddTriggerBox(scene, "LevelFinish", centre, size);
    MakeFinishTrigger(e);
    return e;
}

namespace {

// A plus at the centre of the screen, where the camera looks.
void AddCrosshair(Scene& scene, Entity& hud) {
    for (const Vector2 size : {Vector2{4.0f, 26.0f}, Vector2{26.0f, 4.0f}}) {
        Entity& bar = scene.CreateEntity("Crosshair", &hud.transform());
        bar.Add<RectTransform>().sizeDelta = size;
        Image& image = bar.Add<Image>();
        image.color = {1.0f, 1.0f, 1.0f, 0.85f};
        image.raycastTarget = false;
    }
}

// The see-through figure that runs the level's best run.
Entity& AddGhostFigure(Scene& scene) {
    Entity& figure = scene.CreateEntity("Ghost");
    figure.Add<MeshRenderer>(PrimitiveType::Capsule, Color{0.55f, 0.85f, 1.0f, 0.35f});
    figure.SetActive(false);
    return figure;
}

// The clock at the top of the screen and the finish screen with its time, best time and ways on.
RunHud& AddRunHud(Scene& scene, Entity& hud, Levelmanager& hub, const std::string& levelName) {
    AddCrosshair(scene, hud);
    // Top left: the song title pops up at the top centre.
    Entity& timer = AddLabel(scene, hud, RunHud::FormatTime(0.0f), {200.0f, -60.0f}, 56.0f, {320.0f, 80.0f});
    timer.SetName("RunTimer");
    timer.Get<RectTransform>()->SetAnchor({0.0f, 1.0f});

    Entity& screen = AddPanel(scene, hud, "FinishScreen", {0.02f, 0.06f, 0.1f, 0.78f});
    AddLabel(scene, screen, "Finished!", {0.0f, 300.0f}, 80.0f);
    Entity& time = AddLabel(scene, screen, "", {0.0f, 180.0f}, 56.0f);
    Entity& best = AddLabel(scene, screen, "", {0.0f, 100.0f}, 44.0f);
    Entity& recorderObject = scene.CreateEntity("RunRecorder");
    RunRecorder& recorder = recorderObject.Add<RunRecorder>();
    recorder.levelName = levelName;
    AddButton(scene, screen, "Save replay", {0.0f, -40.0f}, {OperationBinding::To(recorder, "SaveReplay")});
    AddButton(scene, screen, "Restart", {0.0f, -160.0f}, {OperationBinding::To(hub, "Restart")});
    AddButton(scene, screen, "Main menu", {0.0f, -280.0f}, {OperationBinding::To(hub, "MainMenu")});
    AddMenuNavigator(scene, screen);
    screen.SetActive(false);

    Entity& ghostObject = scene.CreateEntity("GhostRunner");
    GhostRunner& ghost = ghostObject.Add<GhostRunner>();
    ghost.hub = hub;
    ghost.figure = AddGhostFigure(scene);
    ghost.levelName = levelName;

    RunHud& run = hud.Add<RunHud>();
    run.hub = hub;
    run.timerText = timer.Get<Text>();
    run.finishScreen = screen;
    run.finishTimeText = time.Get<Text>();
    run.bestTimeText = best.Get<Text>();
    run.ghost = ghost;
    run.levelName = levelName;
    return run;
}

}  // namespace

Levelmanager& AddRunFlow(Scene& scene, Entity* player, const std::string& levelName) {
    RegisterFlowControllers();
    GotolvlLoad& loader = AddLoader(scene);
    AddAudioManager(scene);
    AddSongManager(scene);

    Entity& hubObject = scene.CreateEntity("Levelmanager");
    Levelmanager& hub = hubObject.Add<Levelmanager>();
    hub.lvlload = loader;
    hub.LevelStart = true;
    if (player != nullptr) {
        hub.PlayerMovement = *player;
        hub.playerRB = player->Get<Rigidbody>();
        hub.newplayer = player->GetInChildren<NewPlayer>(true);
        if (Camera* cam = player->GetInChildren<Camera>(true)) hub.fpscam = cam->entity();
    }
    hubObject.Add<PauseKey>().hub = hub;

    Entity& hud = AddCanvas(scene, "HUD", kHudSortOrder);
    AddCombatHud(scene, hud, player);  // beneath the pause menu and the finish screen
    AddShopScreen(scene, player);
    // The hub, its interface and the loader run on while the pause menu holds the world still.
    scene.TickWhileWorldPaused(hubObject);
    scene.TickWhileWorldPaused(hud);
    scene.TickWhileWorldPaused(loader.entity());
    Entity& pauseButton = AddButton(scene, hud, "II", {0.0f, 0.0f}, {OperationBinding::To(hub, "PauseButton")},
                                    {96.0f, 96.0f});
    // The mouse reaches it in play too, where the cursor is locked to the view.
    pauseButton.Get<Button>()->takesLockedPointer = true;
    RectTransform& pr = *pauseButton.Get<RectTransform>();
    pr.SetAnchor({1.0f, 1.0f});
    pr.anchoredPosition = {-70.0f, -70.0f};
    hub.AllImage.push_back(pauseButton.Get<Image>());

    Entity& pause = AddPanel(scene, hud, "PauseMenu", {0.0f, 0.0f, 0.0f, 0.6f});
    pause.Add<Animator>().SetController(kPauseControllerName);
    hub.PauseUI = pause.Get<Animator>();
    AddLabel(scene, pause, "Paused", {0.0f, 300.0f}, 72.0f);
    Entity& restartNow = scene.CreateEntity("RestartUI", &pause.transform());
    RestartUI& restartUI = restartNow.Add<RestartUI>();
    AddButton(scene, pause, "Resume", {0.0f, 150.0f}, {OperationBinding::To(hub, "PauseButton")});
    AddButton(scene, pause, "Restart", {0.0f, 30.0f}, {OperationBinding::To(hub, "Restart")});
    AddButton(scene, pause, "Restart now", {0.0f, -90.0f}, {OperationBinding::To(restartUI, "Restart")});
    AddButton(scene, pause, "Main menu", {0.0f, -210.0f}, {OperationBinding::To(hub, "MainMenu")});
    AddMenuNavigator(scene, pause);
    pause.SetActive(false);
    AddRunHud(scene, hud, hub, levelName.empty() ? scene.name() : levelName);
    // Over everything else on the HUD: the crosshair and the clock showed through its buttons.
    pause.transform().SetSiblingIndex(hud.transform().childCount() - 1);
    AddPlayControls(scene);  // touch controls placed from the stored layout
    return hub;
}

}  // namespace vl::content
