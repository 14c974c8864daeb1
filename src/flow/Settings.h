// Control settings: the on-screen control layout (edited on the settings screen, applied in play)
// and the look sensitivity.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/InitialPositionMarker.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace vl {

class Settings : public Component {
    VL_COMPONENT(Settings)
public:
    static constexpr float kDefaultSensitivity = 3.0f;
    // The sliders' span; a value typed outside it is kept as typed and the slider rests at its end.
    static constexpr float kMinSliderSensitivity = 0.1f;
    static constexpr float kMaxSliderSensitivity = 10.0f;
    // A layout or an edit never takes a control outside these scales: smaller vanishes under a
    // thumb, negative mirrors it.
    static constexpr float kMinScale = 0.2f;
    static constexpr float kMaxScale = 4.0f;
    static constexpr float kScaleStep = 0.1f;  // per press of the grow or shrink key
    static constexpr int kGrowKey = KeyCode::kR;
    static constexpr int kShrinkKey = KeyCode::kE;

    bool Menu = false;  // true on the settings screen, false in play
    // The stored controls, in layout order; the settings screen and every play scene list the same.
    std::vector<Ref<RectTransform>> UI;
    Ref<RectTransform> JoystickMove, Attack1, Attack2, Jump, Slide, ChangeWeapon, Slowmo;
    Ref<RectTransform> currentObject;  // selected for editing; none at start
    Ref<RectTransform> SelectionUI;    // frame drawn over the selection
    float MoveSpeed = 5.0f;            // interface units per frame at full deflection
    Ref<InputField> xSens, ySens;        // the numbers, shown beside the sliders and typeable
    Ref<Slider> xSensSlider, ySensSlider;
    Ref<Entity> ControlsRoot;                   // play: root of the touch controls
    std::vector<Ref<InitialPositionMarker>> r;  // play: the markers found under ControlsRoot

    void OnStart() override;
    void OnFrame() override;

    void UpdateHUD();
    void UpdateSens();
    void LoadSens();
    void ChangeSens();
    void SlideSens();
    void LoadHUD();
    void SaveHUD();
    void ResetHud();
    void PressedJoystick() { currentObject = JoystickMove; }
    void PressedAttack1() { currentObject = Attack1; }
    void PressedJump() { currentObject = Jump; }
    void PressedSlide() { currentObject = Slide; }
    void PressedAttack2() { currentObject = Attack2; }
    void PressedChangeWeapon() { currentObject = ChangeWeapon; }
    void PressedSlowmo() { currentObject = Slowmo; }
    // While a control is selected on the open layout screen, the stick and arrows move it and no
    // menu highlight may follow them.
    [[nodiscard]] bool SteersControl() const;
    void ReleaseControl();  // puts the selected control down where it is
    void CallHUDINI();
    void InvokeNextFrame(const std::string& function);

    [[nodiscard]] const std::string& layoutString() const { return HUDLayoutString; }

private:
    // Applies HUDLayoutString; an unusable layout gives way to the factory layout (see .cpp).
    void ApplyLayout();
    std::string CurrentLayout() const;

    std::string HUDLayoutString;
};

}  // namespace vl
