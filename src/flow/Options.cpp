/*
 * Runs the main menu's start-up pass and then answers its controls. OnStart puts the stored
 * preferences in order first, because a version change deletes them all, and only then loads the
 * save record and shows it on the boxes and the slider. Each graphics operation writes its choice
 * into that shared record and saves it, so the screen and the record stay in step. A resolution
 * step also takes effect at once, whereas bloom and transparency are only recorded here.
 */
#include "flow/Options.h"

#include <algorithm>
#include <vector>

#include "flow/LevelFolders.h"
#include "flow/SaveGame.h"
#include "flow/Settings.h"
#include "flow/StoredKeys.h"
#include "platform/core/Application.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Prefs.h"

namespace vl {

VL_FIELDS(Options, Version, Demo, Checked, Unchecked, ChannelLink, EditorTutorialLink, ShareTutorialLink, ChatLink,
          ProfileLink)
VL_OPERATIONS(Options, CheckLow, CheckMed, CheckHigh, CheckBloom, Uncheckbloom, Valuechange, StartGame, YoutubeLink,
              YoutubeLinkTutorialEditor, YoutubeLinkTutorialShare, DiscordLink, TwitterLink)

namespace {

constexpr int kDemoMoney = 100000;
constexpr int kDemoGold = 3000;

// An empty address is refused before it reaches the platform. A failure is only logged, so the
// menu carries on.
void OpenLink(const std::string& url) {
    if (url.empty() || !Application::OpenURL(url)) Log::Warn("Options: cannot open the link \"" + url + "\"");
}

}  // namespace

// Medium stays above two thirds so a 1280 x 720 window is smoothed by the FXAA pass rather than
// visibly stepped; High is the window itself.
float Options::StepScale(const std::string& step) {
    // In a 1280 x 720 window Low draws 640 x 360 and Med draws 1024 x 576.
    if (step == "Low") return 0.5f;
    if (step == "Med") return 0.8f;
    if (step == "High") return 1.0f;
    // No real step has a share of zero, so ApplyStep can take it to mean an unknown name.
    return 0.0f;
}

bool Options::ApplyStep(const std::string& step) {
    const float scale = StepScale(step);
    if (scale <= 0.0f) return false;
    // A fixed size left by an earlier request would outrank the share.
    RenderResolution::SetSize(0, 0);
    RenderResolution::SetScale(scale);
    return true;
}

void Options::Maintenance() {
    if (Demo) {
        Prefs::SetInt(keys::Demo, 1);
        Prefs::SetInt(keys::Money, kDemoMoney);
        Prefs::SetInt(keys::Gold, kDemoGold);
    } else if (Prefs::GetInt(keys::Demo) == 1) {
        Prefs::SetInt(keys::Money, 0);
        Prefs::SetInt(keys::Gold, 0);
    }
    // The flag stored along with the delete keeps later starts from dropping a time set since, as
    // long as the flag itself stays stored.
    if (Prefs::GetInt(keys::ResetCorridor) != 1) {
        Prefs::DeleteKey(keys::BestTimeCorridor);
        Prefs::SetInt(keys::ResetCorridor, 1);
    }
    ResetOnVersionChange();
    // After the reset, so the folder settings survive a version change.
    LevelFolders::EnsureDefaults();
}

// The test is for a difference, not for an older number: going back from version 3 to 2 wipes the
// preferences just as going from 2 to 3 does.
void Options::ResetOnVersionChange() {
    const std::string build = std::to_string(Version);
    // A value no build writes (beyond 32 bits, or not a whole number) is damage, not an older
    // build: wiping the player's progress for it would make one bad row cost everything.
    if (Prefs::HasInvalidValue(keys::CurrentVersion) ||
        (Prefs::HasKey(keys::CurrentVersion) && Prefs::TypeOf(keys::CurrentVersion) != PrefType::Int)) {
        Log::Warn("Options: the stored settings version is not one any build writes; progress is kept and version " +
                  build + " stored");
        // With the version replaced, the next start finds a match and leaves the preferences
        // alone.
        Prefs::SetInt(keys::CurrentVersion, Version);
        return;
    }
    if (Prefs::GetInt(keys::CurrentVersion) == Version) return;
    const std::string stored =
        Prefs::HasKey(keys::CurrentVersion) ? std::to_string(Prefs::GetInt(keys::CurrentVersion)) : "none";
    Log::Info("Options: stored settings version " + stored + ", this build's " + build +
              "; every stored preference is reset");
    Prefs::DeleteAll();
    // Has to follow DeleteAll, which removes the version key too; written earlier, it would be
    // lost with the rest.
    Prefs::SetInt(keys::CurrentVersion, Version);
}

void Options::OnStart() {
    Maintenance();
    // The settings screen is usually hidden when the menu starts.
    std::vector<Settings*> all;
    Scene::FindAll<Settings>(all, true);
    // Several settings components may exist, and only one flagged as the menu's is refreshed.
    const auto menu = std::find_if(all.begin(), all.end(), [](const Settings* s) { return s->Menu; });
    if (menu != all.end()) (*menu)->UpdateHUD();
    cam = Scene::Current().Find<Camera>();
    Application::SetTargetFrameRate(kFrameRate);
    Time::SetScale(1.0f);
    SaveGame& record = SaveGame::Load();
    // Both sizes must be positive, which also rules out a division by zero. The casts keep the
    // fraction: 1920 by 1080 gives about 1.78, where whole numbers would give 1.
    if (cam && record.NativeHeight > 0 && record.NativeWidth > 0)
        cam->SetAspect(static_cast<float>(record.NativeWidth) / static_cast<float>(record.NativeHeight));
    // Set without notifying, since showing the stored value is not a change made by the player.
    if (TransparencyUISlider) TransparencyUISlider->SetValueWithoutNotify(record.Transparency);
    ShowBloom(record.ImageEffects);
    ShowStep(record.ResolutionSetting);
}

// Repeated each frame, so a lock taken while the menu is open does not last.
void Options::OnFrame() { Input::SetCursorLocked(false); }

void Options::Mark(const Ref<RawImage>& box, bool on) const {
    if (box) box->texture = on ? Checked : Unchecked;
}

// The name is checked before a box is touched, so an unknown text leaves both the marks and the
// resolution as they were.
bool Options::ShowStep(const std::string& step) {
    if (step != "Low" && step != "Med" && step != "High") return false;
    Mark(Low, step == "Low");
    Mark(Med, step == "Med");
    Mark(High, step == "High");
    return ApplyStep(step);
}

// A text other than "Yes" or "No" leaves both boxes as they stand.
void Options::ShowBloom(const std::string& choice) {
    if (choice == "Yes") {
        Mark(bloomyes, true);
        Mark(bloomno, false);
    } else if (choice == "No") {
        Mark(bloomno, true);
        Mark(bloomyes, false);
    }
}

// The record is changed before Save, which would otherwise store the previous step.
void Options::CheckLow() {
    SaveGame::Instance().ResolutionSetting = "Low";
    ShowStep("Low");
    SaveGame::Save();
}

void Options::CheckMed() {
    SaveGame::Instance().ResolutionSetting = "Med";
    ShowStep("Med");
    SaveGame::Save();
}

void Options::CheckHigh() {
    SaveGame::Instance().ResolutionSetting = "High";
    ShowStep("High");
    SaveGame::Save();
}

void Options::CheckBloom() {
    SaveGame::Instance().ImageEffects = "Yes";
    ShowBloom("Yes");
    SaveGame::Save();
}

void Options::Uncheckbloom() {
    SaveGame::Instance().ImageEffects = "No";
    ShowBloom("No");
    SaveGame::Save();
}

void Options::Valuechange() {
    if (!TransparencyUISlider) return;
    SaveGame::Instance().Transparency = TransparencyUISlider->value;
    SaveGame::Save();
}

void Options::StartGame() {
    // Guards against a second press while the scene loads. Nothing here clears the flag, so one
    // component starts the game once.
    if (StartedGame) return;
    StartedGame = true;
    SceneManager::Load(kPlaySceneIndex);
}

void Options::YoutubeLink() { OpenLink(ChannelLink); }
void Options::YoutubeLinkTutorialEditor() { OpenLink(EditorTutorialLink); }
void Options::YoutubeLinkTutorialShare() { OpenLink(ShareTutorialLink); }
void Options::DiscordLink() { OpenLink(ChatLink); }
void Options::TwitterLink() { OpenLink(ProfileLink); }

}  // namespace vl
