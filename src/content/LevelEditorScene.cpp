/*
 * Builds the level editor's scene: camera, light, grid, preview and cursor first, then one canvas
 * whose bars, buttons and text fields drive a single LevelEditor component. Input reaches the
 * editor through bindings that name an operation as a string, so renaming an operation there means
 * changing the string here. In the other direction the editor is handed references to the camera,
 * the preview, the fields and the labels. The editor therefore has to exist before the bars are
 * built. The small helpers at the top wrap the shared scene-building calls, and the functions for
 * the bars and the palette are put together from them.
 */
#include "content/LevelEditorScene.h"

#include <algorithm>
#include <string>

#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "content/Sounds.h"
#include "flow/LevelEditor.h"
#include "flow/LevelEditorPreview.h"
#include "flow/PieceKinds.h"
#include "flow/SceneList.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

constexpr int kGridHalfLines = 30;       // lines each side of the origin, one per metre
constexpr int kMajorLineEvery = 5;       // m
constexpr float kLineWidth = 0.03f;      // m
constexpr float kMajorLineWidth = 0.07f;  // m
constexpr float kGridY = -0.01f;          // m: just under the plane pieces stand on
const Color kSky{0.42f, 0.55f, 0.7f};
const Color kGround{0.16f, 0.18f, 0.22f};
const Color kLine{0.32f, 0.36f, 0.42f};
const Color kMajorLine{0.5f, 0.56f, 0.64f};
const Color kBar{0.05f, 0.06f, 0.09f, 0.82f};
const Color kFieldColor{0.02f, 0.03f, 0.05f, 1.0f};
constexpr float kToolFont = 28.0f;
constexpr float kPaletteFont = 26.0f;

// The argument matters only to an operation that takes a number, as SelectKind does with the
// palette index; the tools leave it at 0.
OperationBinding Op(LevelEditor& editor, const char* op, int argument = 0) {
    OperationBinding b = OperationBinding::To(editor, op);
    b.intArgument = argument;
    return b;
}

// A panel pinned to the canvas. On an axis where the two anchors differ it stretches with the
// canvas and `size` is added to that span, which is why the top and tool bars pass a width of 0.
// Where the anchors match, `size` is the panel's real size.
Entity& Bar(Scene& scene, Entity& canvas, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
            Vector2 size) {
    Entity& e = scene.CreateEntity(name, &canvas.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.pivot = pivot;
    rt.sizeDelta = size;
    e.Add<Image>().color = kBar;
    return e;
}

// AddButton puts the label on a child, so the font size is set afterwards through the child's
// Text.
Entity& Tool(Scene& scene, Entity& parent, const char* label, Vector2 at, OperationBinding op, Vector2 size,
             float font = kToolFont) {
    Entity& b = AddButton(scene, parent, label, at, {std::move(op)}, size);
    if (Text* t = b.GetInChildren<Text>(true)) t->fontSize = font;
    return b;
}

// Relies on AddLabel putting a Text on the entity it returns, as the result is dereferenced
// directly. The text starts empty: captions and titles fill it at once, the other lines are handed
// to the editor.
Text& Line(Scene& scene, Entity& parent, Vector2 at, Vector2 size, float font, TextAnchor align) {
    Text& t = *AddLabel(scene, parent, "", at, font, size).Get<Text>();
    t.alignment = align;
    return t;
}

// A caption with an input box to its right, `at` being the centre of the box. The caption's right
// edge lies 175 left of that centre and the box's left edge 165, which leaves a gap of 10.
InputField& Field(Scene& scene, Entity& parent, const char* label, Vector2 at, LevelEditor& editor, const char* op) {
    Text& caption = Line(scene, parent, {at.x - 250.0f, at.y}, {150.0f, 60.0f}, 28.0f, TextAnchor::MiddleRight);
    caption.text = label;
    Entity& e = scene.CreateEntity(std::string(label) + "Field", &parent.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = {330.0f, 60.0f};
    e.Add<Image>().color = kFieldColor;
    InputField& field = e.Add<InputField>();
    // Taken from the edit model's own maximum, so the box and the model change together.
    field.characterLimit = static_cast<int>(LevelEditModel::kMaxFieldBytes);
    Entity& text = AddLabel(scene, e, "", {}, 30.0f, {330.0f, 60.0f});
    // Inset by 12 at the left and right, so typed text keeps clear of the box's edges.
    text.Get<RectTransform>()->Stretch(12.0f, 0.0f, 12.0f, 0.0f);
    text.Get<Text>()->alignment = TextAnchor::MiddleLeft;
    field.textComponent = text.Get<Text>();
    // The operation runs when editing ends, not on each keystroke.
    field.onEndEdit = OperationBinding::To(editor, op);
    return field;
}

void AddGround(Scene& scene) {
    const float extent = static_cast<float>(kGridHalfLines) * 2.0f;
    Entity& grid = scene.CreateEntity("Grid");
    // The slab's top lies at -0.03 and the lines' undersides at -0.015, so the two never share a
    // plane and flicker. With 30 lines each side the extent is 60 and the slab 62, one metre past
    // the last line all round.
    AddPrimitive(grid, "Ground", PrimitiveType::Box, {0.0f, kGridY - 0.03f, 0.0f}, {extent + 2.0f, 0.02f, extent + 2.0f},
                 kGround, false);
    for (int i = -kGridHalfLines; i <= kGridHalfLines; ++i) {
        // The remainder is 0 for negative multiples as well, so -30, -25 and so on up to 30 are
        // major, the two lines through the origin included.
        const bool major = i % kMajorLineEvery == 0;
        const float w = major ? kMajorLineWidth : kLineWidth;
        const Color& c = major ? kMajorLine : kLine;
        const float at = static_cast<float>(i);
        AddPrimitive(grid, "LineX", PrimitiveType::Box, {at, kGridY, 0.0f}, {w, 0.01f, extent}, c, false);
        AddPrimitive(grid, "LineZ", PrimitiveType::Box, {0.0f, kGridY, at}, {extent, 0.01f, w}, c, false);
    }
}

// Fills a panel at the left edge with one button for each name the kind table returns. The order
// of those names carries meaning: a button's index is the argument given to SelectKind, and the
// labels are appended to the editor's list in the same order.
void AddPalette(Scene& scene, Entity& canvas, LevelEditor& editor) {
    // Listed when the scene is built, so kinds registered later by any area are offered too; past
    // kMaxRows the list runs into more columns.
    const std::vector<std::string> kinds = level::PieceKinds::Names();
    constexpr int kMaxRows = 11;
    constexpr float kRow = 58.0f;
    constexpr float kColumn = 200.0f;
    constexpr std::size_t kLongName = 12;  // characters that fit at the palette's font
    // Both divisions round up, and there are at least two columns. 11 kinds give 2 columns of 6
    // rows; 25 give 3 columns of 9.
    const int columns = std::max(2, static_cast<int>((kinds.size() + kMaxRows - 1) / kMaxRows));
    const int rows = static_cast<int>((kinds.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    Entity& panel = Bar(scene, canvas, "Palette", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                        {static_cast<float>(columns) * kColumn + 30.0f, static_cast<float>(rows) * kRow + 70.0f});
    Text& title = Line(scene, panel, {0.0f, static_cast<float>(rows) * kRow * 0.5f + 8.0f}, {360.0f, 50.0f}, 30.0f,
                       TextAnchor::MiddleCenter);
    title.text = "Pieces";
    title.color = palette::Accent();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Buttons run across before they run down: with two columns, index 3 is the second button
        // of the second row.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * kColumn;
        // Rows are centred and then moved down by 22 to make room for the title. With 6 rows the
        // first sits at y 123, the last at -167 and the title at 182.
        const float y = (static_cast<float>(rows) * 0.5f - 0.5f - static_cast<float>(row)) * kRow - 22.0f;
        // Long names shrink in proportion to their length: 16 characters get 26 * 12 / 16 = 19.5.
        const float font = kinds[i].size() > kLongName ? kPaletteFont * static_cast<float>(kLongName) / static_cast<float>(kinds[i].size())
                                                       : kPaletteFont;
        Entity& b = Tool(scene, panel, kinds[i].c_str(), {x, y}, Op(editor, "SelectKind", static_cast<int>(i)),
                         {kColumn - 10.0f, kRow - 8.0f}, font);
        editor.paletteLabels.emplace_back(*b.GetInChildren<Text>(true));
    }
}

// The strip along the bottom: a row of buttons with the editor's status line below it.
void AddToolBar(Scene& scene, Entity& canvas, LevelEditor& editor) {
    Entity& bar = Bar(scene, canvas, "Tools", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f});
    // Each pair is the button's label and the editor operation it runs, laid out left to right in
    // this order.
    const std::pair<const char*, const char*> tools[] = {
        {"Select", "SelectMode"}, {"Turn -15", "RotateBack"}, {"Turn +15", "RotateStep"}, {"Grow", "Grow"},
        {"Shrink", "Shrink"},     {"Axis", "NextScaleAxis"},  {"Snap", "ToggleSnap"},     {"Copy", "DuplicateSelected"},
        {"Delete", "DeleteSelected"}, {"Undo", "Undo"},       {"Redo", "Redo"},           {"Up", "RaiseCursor"},
        {"Down", "LowerCursor"}};
    constexpr float kWidth = 128.0f;
    // Centres the row whatever the number of tools: 13 of them run from -768 to 768, so an added
    // tool widens the row evenly on both sides.
    const float first = -0.5f * kWidth * static_cast<float>(std::size(tools) - 1);
    for (std::size_t i = 0; i < std::size(tools); ++i)
        Tool(scene, bar, tools[i].first, {first + kWidth * static_cast<float>(i), 22.0f}, Op(editor, tools[i].second),
             {kWidth - 8.0f, 64.0f});
    Text& status = Line(scene, bar, {0.0f, -42.0f}, {1700.0f, 44.0f}, 28.0f, TextAnchor::MiddleCenter);
    status.color = {1.0f, 0.85f, 0.55f, 1.0f};
    editor.statusText = status;
}

// The strip along the top: the two text fields at the left, the actions beside them, and the info
// and best time lines below the actions.
void AddTopBar(Scene& scene, Entity& canvas, LevelEditor& editor) {
    Entity& bar = Bar(scene, canvas, "Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 150.0f});
    editor.nameField = Field(scene, bar, "Name", {-640.0f, 35.0f}, editor, "SetLevelName");
    editor.creatorField = Field(scene, bar, "Creator", {-640.0f, -38.0f}, editor, "SetCreatorName");
    const std::pair<const char*, const char*> actions[] = {{"Test here", "TestAtCursor"}, {"Test start", "TestAtStart"},
                                                           {"Save", "Save"},           {"Copy code", "CopyCode"},
                                                           {"Paste code", "PasteCode"}, {"New", "NewLevel"},
                                                           {"Menu", "Exit"}};
    constexpr float kWidth = 170.0f;
    // The row starts at a fixed x, right of the fields, whose boxes end at -475. An added action
    // therefore extends it to the right only; the seventh is centred at 770.
    for (std::size_t i = 0; i < std::size(actions); ++i)
        Tool(scene, bar, actions[i].first, {-250.0f + kWidth * static_cast<float>(i), 35.0f},
             Op(editor, actions[i].second), {kWidth - 10.0f, 64.0f});
    Text& info = Line(scene, bar, {260.0f, -40.0f}, {1200.0f, 44.0f}, 28.0f, TextAnchor::MiddleCenter);
    editor.infoText = info;
    Text& best = Line(scene, bar, {820.0f, -40.0f}, {360.0f, 44.0f}, 30.0f, TextAnchor::MiddleRight);
    best.color = palette::Accent();
    editor.bestTimeText = best;
}

void BuildLevelEditor(Scene& scene) {
    // Time scale and cursor lock are global and not part of the scene, so values left by the scene
    // before could carry over. The editor needs a free cursor for its buttons.
    Time::SetScale(1.0f);
    Input::SetCursorLocked(false);
    Entity& cameraObject = scene.CreateEntity("EditorCamera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.Add<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = kSky;
    camera.farClipPlane = 2000.0f;
    AddSun(scene);
    AddGround(scene);
    AddAudioManager(scene);

    Entity& pieces = scene.CreateEntity("EditorPieces");
    LevelEditorPreview& preview = pieces.Add<LevelEditorPreview>();
    Entity& cursor = scene.CreateEntity("EditorCursor");
    // Without a shadow the marker does not darken the pieces around it.
    cursor.Add<MeshRenderer>(PrimitiveType::Box, Color::white()).castShadows = false;
    preview.cursor = cursor;

    Entity& canvas = AddCanvas(scene, "Editor", 0);
    Entity& controller = scene.CreateEntity("LevelEditor", &canvas.transform());
    // Created before the bars, since their bindings point at it and they fill in its field and
    // label references.
    LevelEditor& editor = controller.Add<LevelEditor>();
    editor.view = camera;
    editor.preview = preview;
    AddTopBar(scene, canvas, editor);
    AddToolBar(scene, canvas, editor);
    AddPalette(scene, canvas, editor);
}

}  // namespace

// Only hands over the builder with its name and build index; the scene's entities are made when
// BuildLevelEditor runs.
void RegisterLevelEditorScene(Engine& engine) {
    engine.sceneRegistry().Register(scenes::kLevelEditor.name, scenes::kLevelEditor.buildIndex, BuildLevelEditor);
}

}  // namespace vl::content
