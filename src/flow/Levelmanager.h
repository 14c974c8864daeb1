// The hub of a play scene: the player and the scene's services for other components, the control
// opacity, the pause toggle and the two exits of a run (restart, main menu).
#pragma once

#include <string>
#include <vector>

#include "flow/GotolvlLoad.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControl.h"
#include "platform/ui/Text.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/NewPlayer.h"

namespace vl {

class Levelmanager : public Component {
    VL_COMPONENT(Levelmanager)
public:
    Ref<Entity> PlayerMovement;   // the player body (root of the player)
    Ref<Rigidbody> playerRB;      // the player body's rigid body
    Ref<SpawnDirector> spawnmanager;  // the open-world director; absent in hand-built levels
    Ref<NewPlayer> newplayer;     // the player vitals; null until the player carries them
    Ref<Entity> fpscam;           // the first-person camera object
    Ref<GotolvlLoad> lvlload;     // the scene loader for restart and main menu
    std::vector<Ref<Image>> AllImage;  // images whose opacity follows the control transparency
    Ref<Animator> PauseUI;        // the pause menu; its object is shown while paused
    float UItransparency = 1.0f;  // 0..1, from the settings record at creation
    bool LevelStart = false;      // the run timer counts while set
    float TimeTaken = 0.0f;       // s counted by the run timer
    bool PauseStopsTheGame = true;  // the pause menu stops the world's ticks; off: it only shows the menu

    // Finish-screen members of hand-built levels; scene data that nothing here reads.
    Ref<Text> FinishText, LevelfinishText, TimeTakenText, BestTimeTaken, LevelName, LevelCreatorName, startingtext;
    Ref<Animator> levelFinishAnimator, levelstart;
    Ref<Entity> NormalUI, CustomLevel;
    float BestTime = 0.0f;
    int enemiesleft = 0;
    bool LevelStartOnce = false, LevelLost = false, Testing = false, isCustomLevel = false;

    void OnCreate() override;
    void OnFrame() override;

    void MainMenu();
    void Restart();
    void PauseButton();
    // Runs the named operation of this hub one frame later.
    void InvokeNextFrame(const std::string& function);

    [[nodiscard]] bool isPaused() const { return IsPaused; }
    [[nodiscard]] bool levelFinished() const { return LevelFinished; }

private:
    void ApplyTransparency();
    void Load(int buildIndex);

    bool IsPaused = false;
    bool LevelFinished = false;
    std::vector<Ref<OnScreenControl>> buttonSprites;
    std::vector<Ref<OnScreenControl>> joystickSprites;
};

}  // namespace vl
