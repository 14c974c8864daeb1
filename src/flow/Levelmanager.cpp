#include "flow/Levelmanager.h"

#include "flow/PlayerSettings.h"
#include "flow/SaveGame.h"
#include "flow/SceneList.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/NextFrame.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"

namespace vl {

VL_FIELDS(Levelmanager, UItransparency, LevelStart, TimeTaken, PauseStopsTheGame, BestTime, enemiesleft,
          LevelStartOnce, LevelLost, Testing, isCustomLevel)
VL_OPERATIONS(Levelmanager, MainMenu, Restart, PauseButton, InvokeNextFrame)

namespace {

constexpr int kFrameRate = 60;

void SetAlpha(Color& c, float alpha) { c.a = alpha; }

}  // namespace

void Levelmanager::OnCreate() {
    UItransparency = SaveGame::Instance().Transparency;
    PauseStopsTheGame = PlayerSettings::PauseStopsTheGame();
    std::vector<OnScreenControl*> controls;
    scene().FindComponents<OnScreenControl>(controls);
    for (OnScreenControl* c : controls) {
        if (dynamic_cast<OnScreenButton*>(c) != nullptr) buttonSprites.emplace_back(c);
        else if (dynamic_cast<OnScreenJoystick*>(c) != nullptr) joystickSprites.emplace_back(c);
    }
    ApplyTransparency();
    Application::SetTargetFrameRate(kFrameRate);
}

void Levelmanager::ApplyTransparency() {
    for (const auto& b : buttonSprites) {
        if (!b) continue;
        SetAlpha(b->color, UItransparency);
        SetAlpha(b->pressedColor, UItransparency);
    }
    for (const auto& j : joystickSprites) {
        if (!j) continue;
        SetAlpha(j->color, UItransparency);
        SetAlpha(j->pressedColor, UItransparency);
    }
    for (const auto& image : AllImage)
        if (image) SetAlpha(image->color, UItransparency);
}

void Levelmanager::OnFrame() {
    // The run clock is part of the world: a paused world does not count.
    if (LevelStart && !LevelFinished && !scene().worldPaused()) TimeTaken += Time::Delta();
}

void Levelmanager::MainMenu() { Load(scenes::kMainMenu.buildIndex); }

void Levelmanager::Restart() { Load(SceneManager::ActiveIndex()); }

void Levelmanager::Load(int buildIndex) {
    if (!lvlload) {
        // Without its loader a scene would trap the player; leave without the transition instead.
        Log::Warn("Levelmanager: no scene loader set; loading scene " + std::to_string(buildIndex) + " at once");
        SceneManager::Load(buildIndex);
        return;
    }
    lvlload->LoadLevel(buildIndex);
}

void Levelmanager::PauseButton() {
    IsPaused = !IsPaused;
    if (PauseUI) PauseUI->entity().SetActive(IsPaused);
    // Its own hold only: an open shop or an advert keeps the world still through a resume.
    scene().HoldWorld(this, IsPaused && PauseStopsTheGame);
    // As Escape does: the pointer is free to reach the pause menu.
    if (IsPaused) Input::SetCursorLocked(false);
}

void Levelmanager::InvokeNextFrame(const std::string& function) { vl::InvokeNextFrame(*this, function); }

}  // namespace vl
