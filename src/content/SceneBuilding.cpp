/*
 * Creates entities, attaches their components and returns a reference, so callers can adjust the
 * result or hang more beneath it. World pieces take a mesh and, for blocks, a collider. Interface
 * pieces nest: a canvas at the scene's root holds stretched screens and panels, which hold labels,
 * buttons and sliders placed by anchored position. Nothing is kept here between calls; the scene
 * passed in, or the parent's own, creates each entity.
 */
#include "content/SceneBuilding.h"

#include "flow/Fader.h"
#include "flow/UIchange.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

const Color kButtonColor{0.16f, 0.2f, 0.28f, 0.92f};
// Tints of the button colour under the pointer and while pressed: the hovered button turns clearly
// lighter, so the player sees what a click will press.
const Color kButtonHoverTint{2.2f, 2.0f, 1.6f, 1.08f};
const Color kButtonPressedTint{0.7f, 0.7f, 0.7f, 1.0f};
const Color kTextColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr float kButtonFontSize = 40.0f;  // canvas units

}  // namespace

// The position is in the parent's space, so a scaled or turned parent scales or turns the offset
// too.
Entity& AddChild(Entity& parent, const char* name, const Vector3& localPosition) {
    Entity& e = parent.scene().CreateEntity(name, &parent.transform());
    e.transform().SetLocalPosition(localPosition);
    return e;
}

Entity& AddPrimitive(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& localPosition,
                     const Vector3& scale, const Color& color, bool castShadows, const Vector3& euler) {
    Entity& e = AddChild(parent, name, localPosition);
    e.transform().SetLocalScale(scale);
    e.transform().SetLocalRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    MeshRenderer& r = e.Add<MeshRenderer>(mesh, color);
    r.castShadows = castShadows;
    return e;
}

// The collider and the box mesh keep their own default sizes and take `size` from the entity's
// scale, so the solid and the visible shape stay matched. A child hung under a block inherits that
// scale and must give its sizes as fractions of it.
Entity& AddBlock(Scene& scene, const char* name, const Vector3& centre, const Vector3& size,
                 const Color& color, const char* tag, const Vector3& euler) {
    Entity& e = scene.CreateEntity(name);
    e.SetTag(tag);
    e.transform().SetPosition(centre);
    e.transform().SetEulerAngles(euler);
    e.transform().SetLocalScale(size);
    e.Add<BoxCollider>();
    e.Add<MeshRenderer>(PrimitiveType::Box, color);
    return e;
}

Entity& AddSun(Scene& scene) {
    Entity& sun = scene.CreateEntity("Sun");
    // A directional light is defined by its rotation alone, so no position is set.
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.Add<Light>();
    return sun;
}

Entity& AddCanvas(Scene& scene, const std::string& name, int sortOrder) {
    Entity& e = scene.CreateEntity(name);
    e.Add<RectTransform>();
    Canvas& canvas = e.Add<Canvas>();
    // A higher order is drawn on top: the loader's canvas at 100 covers the HUD's at 10.
    canvas.sortOrder = sortOrder;
    // Screens are laid out on the reference area, which then fits a phone's wide screen as well.
    canvas.scaleMode = CanvasScaleMode::FitReference;
    return e;
}

Entity& AddScreen(Scene& scene, Entity& parent, const std::string& name) {
    Entity& e = scene.CreateEntity(name, &parent.transform());
    e.Add<RectTransform>().Stretch();
    return e;
}

Entity& AddPanel(Scene& scene, Entity& parent, const std::string& name, const Color& color) {
    Entity& e = AddScreen(scene, parent, name);
    e.Add<Image>().color = color;
    return e;
}

// Every label entity is named "Label", so a caller that has to tell one apart renames it, as the
// run clock does. The position counts from the anchor, which a caller may move afterwards.
Entity& AddLabel(Scene& scene, Entity& parent, const std::string& text, Vector2 position, float fontSize,
                 Vector2 size) {
    Entity& e = scene.CreateEntity("Label", &parent.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    Text& t = e.Add<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = kTextColor;
    return e;
}

// The entity takes the label text as its name, so two buttons with the same text under one parent
// also share a name.
Entity& AddButton(Scene& scene, Entity& parent, const std::string& label, Vector2 position,
                  std::vector<OperationBinding> onClick, Vector2 size) {
    Entity& e = scene.CreateEntity(label, &parent.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    e.Add<Image>().color = kButtonColor;
    Button& button = e.Add<Button>();
    button.onClick = std::move(onClick);
    button.highlightedColor = kButtonHoverTint;
    button.pressedColor = kButtonPressedTint;
    Entity& text = AddLabel(scene, e, label, {0.0f, 0.0f}, kButtonFontSize, size);
    // Stretching ties the text to the button's rectangle in place of the fixed size given above,
    // so it follows a button that is resized later.
    text.Get<RectTransform>()->Stretch();
    return e;
}

Slider& AddSlider(Scene& scene, Entity& parent, const std::string& name, Vector2 position, Vector2 size,
                  const Color& trackColor, const Color& fillColor) {
    Entity& slider = scene.CreateEntity(name, &parent.transform());
    RectTransform& sr = slider.Add<RectTransform>();
    sr.anchoredPosition = position;
    sr.sizeDelta = size;
    slider.Add<Image>().color = trackColor;
    // The fill is created before the handle because later siblings are drawn over earlier ones;
    // the knob therefore stays visible on top of the fill.
    Entity& fill = AddScreen(scene, slider, "Fill");
    fill.Add<Image>().color = fillColor;
    // The fill and the knob let the pointer through, so a press on either reaches the track's
    // entity, which carries the Slider.
    fill.Get<Image>()->raycastTarget = false;
    Entity& handle = scene.CreateEntity("Handle", &slider.transform());
    // The knob is 60 by 60 canvas units whatever the slider's size, so it overhangs a track
    // thinner than that.
    handle.Add<RectTransform>().sizeDelta = {60.0f, 60.0f};
    RawImage& knob = handle.Add<RawImage>();
    knob.texture = "Knob";
    knob.raycastTarget = false;
    Slider& s = slider.Add<Slider>();
    s.fillRect = fill.Get<RectTransform>();
    s.handleRect = handle.Get<RectTransform>();
    return s;
}

// Only records the two screens; neither is shown or hidden here. The returned switch still has to
// be bound to a button's clicks.
UIchange& AddScreenSwitch(Scene& scene, Entity& owner, Entity& from, Entity& to) {
    Entity& e = scene.CreateEntity("Switch", &owner.transform());
    UIchange& change = e.Add<UIchange>();
    change.oldUI = from;
    change.newUI = to;
    return change;
}

ClipPtr ScaleClip(const char* name, float length, std::vector<Keyframe> keys) {
    auto clip = std::make_shared<Clip>(name, length);
    // Smooth interpolation eases between keys: the "Error" clip grows from 0.2 to 1 over 0.25 s.
    // With a single key, as in "MessageHidden", the scale simply holds.
    clip->AddTrack("", TrackProperty::Scale, std::move(keys), Interpolation::Smooth);
    return clip;
}

}  // namespace vl::content
