/*
 * Keeps two player choices in Prefs: the place and size of the on-screen controls, and the look
 * sensitivity. A layout travels as text: CurrentLayout writes the controls in UI order and
 * ApplyLayout reads them back in that order, so reordering UI changes what stored layouts mean.
 * With Menu set, UpdateHUD captures the factory layout once, OnFrame moves and scales the selected
 * control, and SaveHUD stores the result. Without it, OnStart loads the layout and CallHUDINI, a
 * frame later, carries it over to the markers.
 */
#include "flow/Settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "flow/HudLayout.h"
#include "flow/StoredKeys.h"
#include "platform/core/Application.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/NextFrame.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenControl.h"

namespace vl {

VL_FIELDS(Settings, Menu, MoveSpeed)
VL_OPERATIONS(Settings, UpdateHUD, UpdateSens, LoadSens, ChangeSens, SlideSens, LoadHUD, SaveHUD, ResetHud, PressedJoystick,
              PressedAttack1, PressedJump, PressedSlide, PressedAttack2, PressedChangeWeapon, PressedSlowmo, CallHUDINI,
              InvokeNextFrame)

namespace {

// The area a control's pivot must stay inside, as its parent sees it: the reference point of its
// anchors and the parent's size in interface units. Empty size when nothing is known yet.
struct Area {
    Vector2 reference;
    Vector2 size;
};

// Prefers the parent's own rectangle; when that has no size yet, falls back to the screen in
// interface units: 1920 pixels at canvas scale 2 are 960 units. Width and height are set together
// or not at all, so callers test only the width.
Area AreaOf(const RectTransform& rt) {
    Vector2 size{};
    if (const Transform* p = rt.transform().parent()) {
        if (const auto* prt = p->entity().Get<RectTransform>(); prt != nullptr && prt->rect().width > 0.0f &&
                                                                 prt->rect().height > 0.0f)
            size = prt->rect().size();
    }
    if (size.x <= 0.0f) {
        if (const Canvas* canvas = rt.canvas()) {
            const Vector2 screen{static_cast<float>(Application::ScreenWidth()),
                                 static_cast<float>(Application::ScreenHeight())};
            const float scale = canvas->ComputeScale(screen);
            if (scale > 0.0f && screen.x > 0.0f && screen.y > 0.0f) size = {screen.x / scale, screen.y / scale};
        }
    }
    // Where the pivot falls between stretched anchors: anchors 0 and 1 with pivot 0.5 give 0.5, so
    // in an area 800 wide the reference is 400 and the anchored x may run from -400 to 400.
    const Vector2 anchor{rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x,
                         rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y};
    return {{anchor.x * size.x, anchor.y * size.y}, size};
}

bool Fits(const RectTransform& rt, const hud::Placement& p) {
    // NaN has to be caught first: both scale comparisons below are false for it, so it would pass
    // as in range.
    if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.scale)) return false;
    // The slack keeps a scale at a limit valid after float steps or a trip through text.
    if (p.scale < Settings::kMinScale - 1e-4f || p.scale > Settings::kMaxScale + 1e-4f) return false;
    const Area area = AreaOf(rt);
    // With no known area the position cannot be judged, so it is accepted.
    if (area.size.x <= 0.0f) return true;
    const Vector2 pivot{area.reference.x + p.position.x, area.reference.y + p.position.y};
    return pivot.x >= 0.0f && pivot.x <= area.size.x && pivot.y >= 0.0f && pivot.y <= area.size.y;
}

// Keeps an edited control's pivot inside its area.
Vector2 ClampInto(const RectTransform& rt, Vector2 anchored) {
    const Area area = AreaOf(rt);
    if (area.size.x <= 0.0f) return anchored;
    return {std::clamp(anchored.x, -area.reference.x, area.size.x - area.reference.x),
            std::clamp(anchored.y, -area.reference.y, area.size.y - area.reference.y)};
}

void Apply(RectTransform& rt, const hud::Placement& p) {
    rt.anchoredPosition = p.position;
    rt.transform().SetLocalScale({p.scale, p.scale, 0.0f});
}

// Only the controls the text covers; nullopt when one of them would be unusable.
std::optional<std::vector<hud::Placement>> Usable(const std::vector<Ref<RectTransform>>& ui, std::string_view text) {
    // The loop indexes ui by placement, so it relies on Parse returning no more placements than
    // the count given here.
    std::vector<hud::Placement> placements = hud::Parse(text, ui.size());
    for (std::size_t k = 0; k < placements.size(); ++k) {
        if (ui[k] && !Fits(*ui[k], placements[k])) return std::nullopt;
    }
    return placements;
}

// A missing field counts as 0, which UpdateSens treats as unset and replaces with the default.
float TypedSensitivity(const Ref<InputField>& field) {
    if (!field) return 0.0f;
    const float v = hud::ParseNumber(field->text);
    // "nan" or "inf" would leave the look unusable for good; they count as unparsable.
    return std::isfinite(v) ? v : 0.0f;
}

void PrepareSlider(const Ref<Slider>& slider, float value) {
    if (Slider* s = slider.Get()) {
        // The limits go in before the value, and the value without notifying, so that showing a
        // stored number does not count as a drag.
        s->minValue = Settings::kMinSliderSensitivity;
        s->maxValue = Settings::kMaxSliderSensitivity;
        s->SetValueWithoutNotify(value);
    }
}

// Tenths: a drag lands on numbers a player can read and type again.
float SlidSensitivity(const Ref<Slider>& slider) { return std::round(slider->value * 10.0f) / 10.0f; }

}  // namespace

void Settings::OnStart() {
    // With Menu set nothing is loaded here; UpdateHUD has to be called from elsewhere.
    if (!Menu) UpdateHUD();
}

void Settings::UpdateHUD() {
    if (Menu) {
        // Only while no factory layout is stored: the controls' present placement becomes both the
        // factory and the current layout. It must be captured before LoadHUD moves the controls,
        // or ResetHud would have no original to return to.
        if (Prefs::GetString(keys::DefaultHUD).empty()) {
            HUDLayoutString.clear();
            HUDLayoutString = CurrentLayout();
            Prefs::SetString(keys::DefaultHUD, HUDLayoutString);
            Prefs::SetString(keys::HUDLayout, HUDLayoutString);
        }
        UpdateSens();
    }
    LoadHUD();
    // The method is given by name, so renaming CallHUDINI means changing this string and the
    // operations list too.
    InvokeNextFrame("CallHUDINI");
}

void Settings::UpdateSens() {
    // An infinite or NaN sensitivity leaves the look dead just like 0 does, so it is reset too.
    for (std::string_view key : {keys::SensX, keys::SensY}) {
        const float stored = Prefs::GetFloat(key);
        if (stored == 0.0f || !std::isfinite(stored)) Prefs::SetFloat(key, kDefaultSensitivity);
    }
    LoadSens();
}

void Settings::LoadSens() {
    if (xSens) xSens->SetTextWithoutNotify(hud::FormatNumber(Prefs::GetFloat(keys::SensX)));
    if (ySens) ySens->SetTextWithoutNotify(hud::FormatNumber(Prefs::GetFloat(keys::SensY)));
    PrepareSlider(xSensSlider, Prefs::GetFloat(keys::SensX));
    PrepareSlider(ySensSlider, Prefs::GetFloat(keys::SensY));
}

// The fields keep their text as typed; only the sliders are brought into line.
void Settings::ChangeSens() {
    Prefs::SetFloat(keys::SensX, TypedSensitivity(xSens));
    Prefs::SetFloat(keys::SensY, TypedSensitivity(ySens));
    PrepareSlider(xSensSlider, Prefs::GetFloat(keys::SensX));
    PrepareSlider(ySensSlider, Prefs::GetFloat(keys::SensY));
}

void Settings::SlideSens() {
    const std::pair<const Ref<Slider>*, std::string_view> sliders[] = {{&xSensSlider, keys::SensX},
                                                                        {&ySensSlider, keys::SensY}};
    for (const auto& [slider, key] : sliders) {
        // Only a slider that moved is stored: the other keeps a value typed outside the span.
        if (!*slider) continue;
        // A stored value outside the slider's span is compared as the nearest end, which is where
        // the slider can show it.
        const float shown = std::clamp(Prefs::GetFloat(key), kMinSliderSensitivity, kMaxSliderSensitivity);
        // Compared in tenths: a stored 2.34 counts as 2.3, so a slider resting there has not moved
        // and 2.34 survives.
        if (SlidSensitivity(*slider) == std::round(shown * 10.0f) / 10.0f) continue;
        Prefs::SetFloat(key, SlidSensitivity(*slider));
    }
    if (xSens) xSens->SetTextWithoutNotify(hud::FormatNumber(Prefs::GetFloat(keys::SensX)));
    if (ySens) ySens->SetTextWithoutNotify(hud::FormatNumber(Prefs::GetFloat(keys::SensY)));
}

void Settings::LoadHUD() {
    HUDLayoutString = Prefs::GetString(keys::HUDLayout);
    ApplyLayout();
}

void Settings::SaveHUD() {
    HUDLayoutString.clear();
    HUDLayoutString = CurrentLayout();
    Prefs::SetString(keys::HUDLayout, HUDLayoutString);
}

// Applies the factory layout without storing it; SaveHUD has to follow for it to last.
void Settings::ResetHud() {
    HUDLayoutString = Prefs::GetString(keys::DefaultHUD);
    ApplyLayout();
}

// Checks the placements before moving any control, so a layout is applied as a whole or not at
// all.
void Settings::ApplyLayout() {
    auto placements = Usable(UI, HUDLayoutString);
    if (!placements) {
        // A layout that would hide or mirror a control, or push it off screen, is not applied at
        // all: the factory layout stands in, or the current placement when that is unusable too.
        Log::Warn("Settings: the stored control layout is unusable; using the factory layout");
        placements = Usable(UI, Prefs::GetString(keys::DefaultHUD));
        if (!placements) return;
    }
    // A text that covers fewer controls than UI leaves the later ones where they are.
    for (std::size_t k = 0; k < placements->size(); ++k) {
        if (UI[k]) Apply(*UI[k], (*placements)[k]);
    }
}

std::string Settings::CurrentLayout() const {
    std::string text;
    for (const Ref<RectTransform>& rt : UI) {
        // A missing control still takes its three fields, so later controls keep their positions.
        hud::Placement p{};
        if (rt) p = {rt->anchoredPosition, rt->transform().localScale().x};
        hud::AppendPlacement(text, p);
    }
    return text;
}

// Runs only without Menu. Each active marker whose name contains a target's text takes over that
// control's position, and the on-screen controls tied to the marker take over its scale. LoadHUD
// must have placed the targets before this.
void Settings::CallHUDINI() {
    if (Menu) return;
    r.clear();
    if (!ControlsRoot) return;
    std::vector<InitialPositionMarker*> found;
    ControlsRoot->GetAllInChildren<InitialPositionMarker>(found, false);
    const std::pair<const char*, const Ref<RectTransform>*> targets[] = {
        {"Jump", &Jump},   {"Attack1", &Attack1}, {"Attack2", &Attack2},          {"Slide", &Slide},
        {"Slowmo", &Slowmo}, {"JoystickMove", &JoystickMove}, {"ChangeWeapon", &ChangeWeapon}};
    std::vector<OnScreenControl*> controls;
    ControlsRoot->GetAllInChildren<OnScreenControl>(controls, true);
    for (InitialPositionMarker* marker : found) {
        if (!marker->entity().activeInHierarchy()) continue;
        r.emplace_back(marker);
        const std::string& name = marker->entity().name();
        for (const auto& [text, rect] : targets) {
            // Matching is by substring and does not stop at the first hit: "Attack1Marker" matches
            // Attack1, and a name holding two of the texts ends up at the later target.
            if (name.find(text) == std::string::npos || !*rect) continue;
            marker->transform().SetPosition((*rect)->transform().position());
            // A control grown or shrunk in the editor plays at that size too.
            for (OnScreenControl* c : controls)
                if (c->marker.Get() == marker) c->SetLayoutScale((*rect)->transform().localScale().x);
        }
    }
}

// The qualifier is needed: inside the class the plain name finds this method, not the free
// function with two parameters.
void Settings::InvokeNextFrame(const std::string& function) { vl::InvokeNextFrame(*this, function); }

// A selection left on a disabled or inactive component does not count as steering.
bool Settings::SteersControl() const {
    return Menu && currentObject && enabled() && entity().activeInHierarchy();
}

void Settings::ReleaseControl() { currentObject = nullptr; }

void Settings::OnFrame() {
    const float h = Input::AxisRaw("Horizontal");
    const float v = Input::AxisRaw("Vertical");
    RectTransform* selected = currentObject.Get();
    if (selected == nullptr) return;
    // MoveSpeed is the distance per frame at full axis. The clamp uses the same bounds that Fits
    // tests, so a position reached here can be loaded again after SaveHUD.
    selected->anchoredPosition =
        ClampInto(*selected, {selected->anchoredPosition.x + h * MoveSpeed, selected->anchoredPosition.y + v * MoveSpeed});
    // Done after the move, so it lands on the clamped position.
    if (SelectionUI) SelectionUI->transform().SetPosition(selected->transform().position());
    const Vector3 s = selected->transform().localScale();
    float step = 0.0f;
    if (Input::KeyDown(kGrowKey)) step = kScaleStep;
    else if (Input::KeyDown(kShrinkKey)) step = -kScaleStep;
    const float next = s.x + step;
    // A step that would pass a limit is dropped, not shortened, and the slack lets the last step
    // reach the limit despite rounding. Only x is tested, as Apply gives x and y the same scale.
    if (step != 0.0f && next >= kMinScale - 1e-4f && next <= kMaxScale + 1e-4f)
        selected->transform().SetLocalScale({s.x + step, s.y + step, s.z + step});
}

}  // namespace vl
