// The ability wheel reached the three ways a player reaches it in the Range: the touch screen's
// ability stick, E held on a keyboard while the mouse moves, and a gamepad's Y held with the right
// stick. Each opens the wheel, points at a sector, chooses it on letting go, and a tap then uses it.
// The tints the abilities wash the screen with lie beneath those controls and the meters.
#include <SDL.h>

#include "content/Content.h"
#include "content/RangeScene.h"
#include "flow/SettingsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/input/SdlInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "player/combat/PlayerAttack.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl::testing {
namespace {

using A = PlayerAttack::Ability;

class AbilityWheelInput : public SettingsTest {
protected:
    AbilityWheelInput() {
        content::RegisterAll(engine);
        UiInput::Install(engine);  // lays the canvases out and routes touches to them, as the window does
        EXPECT_TRUE(engine.LoadNow(content::kRangeSceneIndex));
        Run(30);
        attack = Scene::Find<PlayerAttack>(true);
        controller = Scene::Find<RigidbodyFirstPersonController>(true);
        EXPECT_TRUE(attack != nullptr && controller != nullptr);
    }
    ~AbilityWheelInput() override { OnScreenControls::SetVisible(controlsWereVisible_); }

    // Holds the wheel open long enough to pass the hold time, checking the highlighted sector.
    void ExpectWheelOpenOn(A sector) {
        Run(16);
        ASSERT_TRUE(attack->isChoosingAbility);
        ASSERT_TRUE(attack->AbilitywheelUI && attack->AbilitywheelUI->activeSelf());
        const auto s = static_cast<std::size_t>(sector);
        EXPECT_TRUE(attack->AbilitySelectedUI[s]->activeSelf());
        EXPECT_FALSE(attack->AbilityNotSelectedUI[s]->activeSelf());
    }
    // A few frames after the release that chose `ability` (the touch controls hand their keys over a
    // frame late): nothing was used by it, and the wheel has closed.
    void ExpectChosenUnused(A ability) {
        Run(3);
        EXPECT_EQ(attack->ChosenAbility(), static_cast<int>(ability));
        EXPECT_FALSE(attack->AbilitywheelUI->activeSelf());
        EXPECT_FALSE(controller->IsBlink || controller->IsStim || controller->IsShield || controller->IsCrash);
        Run(8);  // past the wheel's linger
        EXPECT_FALSE(attack->isChoosingAbility);
    }

    PlayerAttack* attack = nullptr;
    RigidbodyFirstPersonController* controller = nullptr;

private:
    bool controlsWereVisible_ = OnScreenControls::IsVisible();
};

TEST_F(AbilityWheelInput, TheTouchScreensAbilityStickSteersTheWheelAndATapUsesTheChoice) {
    OnScreenControls::SetVisible(true);  // as the window does at the first touch
    Entity* stick = Scene::Find("AbilityStickControl");
    ASSERT_NE(stick, nullptr);
    const Rect r = stick->Get<RectTransform>()->screenRect();
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Input::FeedTouch(4, centre, TouchPhase::Began);
    Run(2);
    EXPECT_TRUE(Input::Key(KeyCode::kE));
    Input::FeedTouch(4, centre + Vector2(-r.width * 0.4f, 0.0f), TouchPhase::Moved);  // thumb to the left
    ExpectWheelOpenOn(A::Crash);
    Input::FeedTouch(4, centre + Vector2(-r.width * 0.4f, 0.0f), TouchPhase::Ended);
    ExpectChosenUnused(A::Crash);

    attack->currentStamina = 100.0f;
    Input::FeedTouch(5, centre, TouchPhase::Began);
    Run(2);
    Input::FeedTouch(5, centre, TouchPhase::Ended);
    Run(2);
    EXPECT_TRUE(attack->AbilityEffects->GetCurrentStateInfo(0).IsName("CrashEffect"));
    EXPECT_NEAR(attack->currentStamina, 0.0f, 0.5f);  // all 100 spent
}

TEST_F(AbilityWheelInput, OnADesktopTheMouseMovedWhileEIsHeldSteersTheWheel) {
    Input::FeedKey(KeyCode::kE, true, InputFeed::Device);
    // Down and to the left, a frame's worth of mouse movement at a time.
    for (int frame = 0; frame < 12; ++frame) {
        Input::FeedMouseDelta({-20.0f, -40.0f});
        Run(1);
    }
    ExpectWheelOpenOn(A::Shield);
    Input::FeedKey(KeyCode::kE, false, InputFeed::Device);
    ExpectChosenUnused(A::Shield);

    Input::FeedKey(KeyCode::kE, true, InputFeed::Device);
    Run(1);
    Input::FeedKey(KeyCode::kE, false, InputFeed::Device);
    Run(1);
    EXPECT_TRUE(controller->IsShield);
    // A tap is too short to commit the wheel again: the choice stands.
    EXPECT_EQ(attack->ChosenAbility(), static_cast<int>(A::Shield));
}

TEST_F(AbilityWheelInput, OnAGamepadYHeldWithTheRightStickSteersTheWheel) {
    SdlInputSource pad;
    const auto send = [&pad](SDL_Event e) { EXPECT_TRUE(pad.Handle(e, 1280, 720)); };
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    stick.caxis.value = 32767;  // right

    send(button);
    Run(1);
    send(stick);
    ExpectWheelOpenOn(A::Stim);
    stick.caxis.value = 0;
    send(stick);
    Run(1);
    button.type = SDL_CONTROLLERBUTTONUP;
    send(button);
    ExpectChosenUnused(A::Stim);

    button.type = SDL_CONTROLLERBUTTONDOWN;
    send(button);
    Run(1);
    button.type = SDL_CONTROLLERBUTTONUP;
    send(button);
    Run(1);
    EXPECT_TRUE(controller->IsStim);
}

TEST_F(AbilityWheelInput, TheAbilityTintsAreDrawnBeneathTheControlsAndTheMeters) {
    const auto canvasOf = [](const Entity* e) {
        const Canvas* canvas = e != nullptr ? e->GetInParent<Canvas>() : nullptr;
        EXPECT_NE(canvas, nullptr);
        return canvas != nullptr ? canvas->sortOrder : 0;
    };
    const int tints = canvasOf(&attack->AbilityEffects->entity());
    EXPECT_LT(tints, canvasOf(Scene::Find("AbilityStickControl")));
    EXPECT_LT(tints, canvasOf(&attack->StaminaSlider->entity()));
}

}  // namespace
}  // namespace vl::testing
