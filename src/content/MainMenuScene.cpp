/*
 * Builds the main menu as one canvas of sibling screens over a moving 3D track. The loader is made
 * first because the buttons bind to it, and the quit box and the level list come before the title
 * buttons that open them. A click runs the operations bound to its button, some carrying a number
 * or a text as argument. Screens are hidden only once their contents are in place, and the message
 * box is moved last among the canvas's children so that it lies on top. Registration must run
 * before the scene is built, since the track is spawned from templates registered there.
 */
#include "content/MainMenuScene.h"

#include "content/ArenaScene.h"
#include "content/CourseScene.h"
#include "content/MenuTrack.h"
#include "content/RangeScene.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "content/SettingsScreens.h"
#include "content/ShopScreen.h"
#include "content/Sounds.h"
#include "economy/AdMenu.h"
#include "economy/RewardedAdsButton.h"
#include "economy/WeaponManager.h"
#include "flow/ErrorScript.h"
#include "flow/LevelGeneratorRun.h"
#include "flow/MenuNavigator.h"
#include "flow/QuitGame.h"
#include "flow/UIMove.h"
#include "flow/UIchange.h"
#include "flow/UnsavedNotice.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace vl::content {

namespace {

// A veil over the moving track behind the menu, dark enough for the text to read on any roof.
const Color kBackdrop{0.05f, 0.07f, 0.12f, 0.4f};
const Color kFieldColor{0.04f, 0.05f, 0.08f, 1.0f};
const Color kPanel{0.1f, 0.13f, 0.2f, 1.0f};  // opaque: nothing behind the box shows through

// Works on its own copy of the binding and returns it, so a binding with a number can be written
// directly inside a button's list.
OperationBinding Arg(OperationBinding b, int value) {
    b.intArgument = value;
    return b;
}

// "Generated run" and the seed it plays: a fresh one each time the menu opens, or one typed in.
void AddGeneratedRunRow(Scene& scene, Entity& screen, GotolvlLoad& loader, Vector2 at) {
    // The row's parts are placed around `at`. With x at 0 and parts centred on their positions,
    // the button covers -350 to 50, the label 80 to 200 and the field 200 to 440, so a wider part
    // needs the others moved.
    Entity& row = AddScreen(scene, screen, "GeneratedRunRow");
    LevelGeneratorRun& run = row.Add<LevelGeneratorRun>();
    run.loader = loader;
    run.sceneIndex = scenes::kGeneratedRun.buildIndex;
    AddButton(scene, row, "Generated run", {at.x - 150.0f, at.y}, {OperationBinding::To(run, "StartRun")},
              {400.0f, 96.0f});
    AddLabel(scene, row, "Seed", {at.x + 140.0f, at.y}, 36.0f, {120.0f, 80.0f});
    Entity& fieldObject = scene.CreateEntity("SeedField", &row.transform());
    RectTransform& rt = fieldObject.Add<RectTransform>();
    rt.anchoredPosition = {at.x + 320.0f, at.y};
    rt.sizeDelta = {240.0f, 80.0f};
    fieldObject.Add<Image>().color = kFieldColor;
    InputField& field = fieldObject.Add<InputField>();
    field.contentType = InputContentType::IntegerNumber;
    // Nine digits give at most 999,999,999, which fits a signed 32-bit integer; a tenth digit
    // could pass its limit of 2,147,483,647.
    field.characterLimit = 9;
    Entity& text = AddLabel(scene, fieldObject, "", {}, 40.0f, {240.0f, 80.0f});
    text.Get<RectTransform>()->Stretch(10.0f, 0.0f, 10.0f, 0.0f);
    field.textComponent = text.Get<Text>();
    // Linked last, once the field has its text component and limits; the run reads its seed
    // through this link.
    run.seedField = field;
}

void BuildMainMenu(Scene& scene) {
    // A menu always starts at normal speed with a free pointer.
    Time::SetScale(1.0f);
    Input::SetCursorLocked(false);
    Application::SetTargetFrameRate(60);

    Entity& cameraObject = scene.CreateEntity("MenuCamera");
    cameraObject.SetTag("MainCamera");
    // The track setup below puts the glide and the outline effect on this same entity, so the
    // camera is made before it.
    cameraObject.Add<Camera>().farClipPlane = 400.0f;
    AddMenuTrack(scene, cameraObject);

    GotolvlLoad& loader = AddLoader(scene);
    AddFader(scene);
    AddAudioManager(scene);
    AddSongManager(scene);

    Entity& canvas = AddCanvas(scene, "Menu", 0);
    // Covers the whole canvas, so it must not take pointer hits of its own.
    AddPanel(scene, canvas, "Backdrop", kBackdrop).Get<Image>()->raycastTarget = false;
    MenuNavigator& navigator = *AddMenuNavigator(scene, canvas).Get<MenuNavigator>();

    // Title screen.
    Entity& main = AddScreen(scene, canvas, "MainScreen");
    // The title bobs around its holder's place, so its own local position starts at zero.
    Entity& holder = scene.CreateEntity("TitleHolder", &main.transform());
    RectTransform& hr = holder.Add<RectTransform>();
    hr.anchoredPosition = {0.0f, 330.0f};
    hr.sizeDelta = {1400.0f, 160.0f};
    Entity& title = AddLabel(scene, holder, "VAULTLINE", {0.0f, 0.0f}, 120.0f, {1400.0f, 160.0f});
    title.Get<Text>()->color = {1.0f, 0.78f, 0.2f, 1.0f};
    UIMove& bob = title.Add<UIMove>();
    bob.YMove = 8.0f;
    bob.Speed = 2.0f;
    AddLabel(scene, main, "run  -  jump  -  wall-run  -  slide", {0.0f, 220.0f}, 36.0f, {1400.0f, 60.0f});
    // Starts empty; the notice component added below is given this same label to write to.
    Entity& notice = AddLabel(scene, main, "", {0.0f, -430.0f}, 34.0f, {1400.0f, 60.0f});
    notice.Get<Text>()->color = {1.0f, 0.55f, 0.45f, 1.0f};
    notice.Add<UnsavedNotice>().label = notice.Get<Text>();

    // Level list.
    Entity& levels = AddScreen(scene, canvas, "LevelsScreen");
    AddLabel(scene, levels, "Levels", {0.0f, 330.0f}, 90.0f);

    // Quit confirmation.
    Entity& box = AddPanel(scene, canvas, "MessageBox", {0.0f, 0.0f, 0.0f, 0.0f});
    // The box is invisible but ends up above every other screen. As a raycast target it would
    // catch the clicks meant for the buttons below, so it starts with that off, and its image is
    // handed over as the blocker.
    box.Get<Image>()->raycastTarget = false;
    Entity& window = AddPanel(scene, box, "Window", kPanel);
    RectTransform& wr = *window.Get<RectTransform>();
    // A single anchor point in the middle makes the size below the window's own, 900 by 420,
    // whatever the size of the screen.
    wr.SetAnchor({0.5f, 0.5f});
    wr.sizeDelta = {900.0f, 420.0f};
    ErrorScript& error = box.Add<ErrorScript>();
    error.blocker = box.Get<Image>();
    error.ErrorText = AddLabel(scene, window, "", {0.0f, 90.0f}, 44.0f, {820.0f, 160.0f}).Get<Text>();
    window.Add<Animator>().SetController(kMessageControllerName);
    error.anim = window.Get<Animator>();
    // The OK and the Yes/No buttons sit in separate groups within the same window, so either set
    // can be shown without the other.
    Entity& ok = AddScreen(scene, window, "ConfirmationUI");
    AddButton(scene, ok, "OK", {0.0f, -110.0f}, {OperationBinding::To(error, "Confirm")}, {300.0f, 96.0f});
    Entity& yesNo = AddScreen(scene, window, "YesNoUI");
    error.ConfirmationUI = ok;
    error.YesNoUI = yesNo;
    Entity& quitter = scene.CreateEntity("Quit", &box.transform());
    QuitGame& quit = quitter.Add<QuitGame>();
    // Yes carries two bindings, the answer to the box and then the quit itself. No only answers,
    // so the game goes on.
    AddButton(scene, yesNo, "Yes", {-180.0f, -110.0f},
              {OperationBinding::To(error, "ChooseYes"), OperationBinding::To(quit, "Quit")}, {300.0f, 96.0f});
    AddButton(scene, yesNo, "No", {180.0f, -110.0f}, {OperationBinding::To(error, "ChooseNo")}, {300.0f, 96.0f});

    // Title screen buttons.
    AddButton(scene, main, "Start", {0.0f, 60.0f},
              {Arg(OperationBinding::To(loader, "LoadLevel"), scenes::kWorld.buildIndex)});
    // Made without a binding because the screen switch needs the finished button entity; the click
    // is added right after.
    Entity& levelsButton = AddButton(scene, main, "Levels", {0.0f, -60.0f}, {});
    levelsButton.Get<Button>()->onClick.push_back(
        OperationBinding::To(AddScreenSwitch(scene, levelsButton, main, levels), "ChangeUI"));
    // The lambda is called on the spot, only to fill in the question's text within the list, so
    // its captured references do not outlive this function.
    AddButton(scene, main, "Quit", {0.0f, -180.0f},
              {[&] {
                  OperationBinding b = OperationBinding::To(error, "YesNoMessage");
                  b.stringArgument = "Quit Vaultline?";
                  return b;
              }()});

    // Level buttons: the official levels all play in scene 1; the course has its own scene.
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the buttons stand at x = -260, 0 and 260; at 220 wide that leaves gaps
        // of 40. The argument is the level's number, 1 to 3, not a scene's build index.
        AddButton(scene, levels, "Level " + std::to_string(i + 1), {-260.0f + 260.0f * static_cast<float>(i), 120.0f},
                  {Arg(OperationBinding::To(loader, "StartOfficialLevel"), i + 1)}, {220.0f, 96.0f});
    }
    // Unlike the official levels above, these three buttons pass a scene's build index.
    AddButton(scene, levels, "Course", {-260.0f, 0.0f}, {Arg(OperationBinding::To(loader, "LoadLevel"), kCourseSceneIndex)},
              {220.0f, 96.0f});
    AddButton(scene, levels, "Range", {0.0f, 0.0f}, {Arg(OperationBinding::To(loader, "LoadLevel"), kRangeSceneIndex)},
              {220.0f, 96.0f});
    AddButton(scene, levels, "Arena", {260.0f, 0.0f}, {Arg(OperationBinding::To(loader, "LoadLevel"), kArenaSceneIndex)},
              {220.0f, 96.0f});
    AddGeneratedRunRow(scene, levels, loader, {0.0f, -120.0f});
    Entity& back = AddButton(scene, levels, "Back", {0.0f, -260.0f}, {});
    // The switch gets the screens in the same order as on the Levels button, main before levels;
    // the reverse operation is what makes it lead back.
    back.Get<Button>()->onClick.push_back(
        OperationBinding::To(AddScreenSwitch(scene, back, main, levels), "ChangeUIReverse"));
    // Hidden after everything under it is built. The title screen stays active, so it is the one
    // the menu opens on.
    levels.SetActive(false);
    yesNo.SetActive(false);

    // Settings, options and custom level screens with their buttons on the title screen.
    navigator.layoutEditor = AddSettingsScreens(scene, canvas, main);

    // The shop stores the choices the next play scene equips; its adverts are loaded ahead.
    WeaponManager& shop = AddShopScreen(scene, nullptr);
    // Sits on the shop's own entity, so it lives and dies with the shop.
    AdMenu& adMenu = shop.entity().Add<AdMenu>();
    // The result is dereferenced at once, so a rewarded advert button must be in the scene by this
    // line.
    RewardedAdsButton& adverts = *Scene::Find<RewardedAdsButton>(true);
    // Loading the adverts is bound ahead of opening the shop, so one click does both.
    AddButton(scene, main, "Shop", {640.0f, 60.0f},
              {OperationBinding::To(adMenu, "LoadAds"), OperationBinding::To(shop, "OpenInventory")}, {380.0f, 96.0f});
    AddButton(scene, main, "Advert: +100$", {640.0f, -60.0f}, {OperationBinding::To(adverts, "ShowMoneyAd")},
              {380.0f, 96.0f});
    // The message box draws over every screen, the level list's messages included.
    box.transform().SetSiblingIndex(canvas.transform().childCount() - 1);
}

}  // namespace

// The builder is only stored here and runs when the scene is loaded, by which time the sounds,
// controllers and track templates above are registered.
void RegisterMainMenuScene(Engine& engine) {
    RegisterSounds();
    RegisterFlowControllers();
    RegisterMenuTrack(engine);
    engine.sceneRegistry().Register(kMainMenuSceneName, kMainMenuSceneIndex, BuildMainMenu);
}

}  // namespace vl::content
