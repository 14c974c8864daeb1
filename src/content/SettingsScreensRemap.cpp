/*
 * Builds the remapping screen, with one row for each action in the InputBindings list: its name, a
 * keyboard or mouse cell and a gamepad cell. Stored controls are loaded first, then the list is
 * read. Pressing a cell calls ListenKey or ListenPad on the screen's RemapOptions with the
 * action's index, and that index also finds the cell's text in `keyCells` or `padCells`. Cells and
 * status line are built empty, and the screen is left switched off.
 */
#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "content/SettingsScreensOptions.h"
#include "flow/ControlBindings.h"
#include "flow/RemapOptions.h"
#include "platform/core/Scene.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

const Color kScreenColor{0.07f, 0.09f, 0.14f, 1.0f};
const Color kHeaderColor{0.75f, 0.78f, 0.85f, 1.0f};
// Headers are made for two columns, so the layout is meant for up to 18 actions.
constexpr std::size_t kRowsPerColumn = 9;
constexpr float kColumnStep = 940.0f;  // canvas units from the left column to the right one
constexpr float kNameX = -760.0f;
constexpr float kKeyX = -455.0f;
constexpr float kPadX = -185.0f;
constexpr float kTopRow = 255.0f;
// Cells are 64 high, which leaves 8 units between rows; the ninth row sits at 255 - 72 * 8 = -321,
// above the status line.
constexpr float kRowStep = 72.0f;
const Vector2 kCellSize{250.0f, 64.0f};
constexpr float kCellText = 32.0f;

// Returns the button's text, not the button, because the text is what RemapOptions keeps. It
// relies on AddButton creating a text even for an empty label.
Text& Cell(Scene& scene, Entity& screen, Vector2 at, RemapOptions& remap, const char* op, int action) {
    OperationBinding b = OperationBinding::To(remap, op);
    b.intArgument = action;
    Entity& button = AddButton(scene, screen, "", at, {b}, kCellSize);
    Text& t = *button.GetInChildren<Text>(true);
    t.fontSize = kCellText;
    return t;
}

}  // namespace

Entity& BuildRemapScreen(Scene& scene, Entity& canvas) {
    Entity& screen = AddPanel(scene, canvas, "ControlsScreen", kScreenColor);
    AddLabel(scene, screen, "Remap controls", {0.0f, 395.0f}, 64.0f, {900.0f, 90.0f}).Get<Text>()->color = palette::Accent();
    RemapOptions& remap = screen.Add<RemapOptions>();
    remap.changedColor = palette::Accent();
    controls::LoadStored();
    const auto& actions = InputBindings::Actions();
    for (int column = 0; column < 2; ++column) {
        const float dx = kColumnStep * static_cast<float>(column);
        for (const auto& [text, x] : {std::pair{"Keyboard / mouse", kKeyX}, std::pair{"Gamepad", kPadX}}) {
            Text& header = *AddLabel(scene, screen, text, {x + dx, kTopRow + 62.0f}, 30.0f, {kCellSize.x, 50.0f}).Get<Text>();
            header.color = kHeaderColor;
        }
    }
    // Fills the left column from top to bottom, then the right one: action 11 gives 11 / 9 = 1 and
    // 11 % 9 = 2, so it goes right, at 255 - 144 = 111.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const float dx = kColumnStep * static_cast<float>(i / kRowsPerColumn);
        const float y = kTopRow - kRowStep * static_cast<float>(i % kRowsPerColumn);
        Text& name = *AddLabel(scene, screen, actions[i].name, {kNameX + dx, y}, 36.0f, {330.0f, 72.0f}).Get<Text>();
        name.alignment = TextAnchor::MiddleRight;
        const int index = static_cast<int>(i);
        // Each action adds exactly one cell to both vectors. Skipping one would shift the later
        // cells away from the index their buttons send.
        remap.keyCells.emplace_back(Cell(scene, screen, {kKeyX + dx, y}, remap, "ListenKey", index));
        remap.padCells.emplace_back(Cell(scene, screen, {kPadX + dx, y}, remap, "ListenPad", index));
    }
    Text& status = *AddLabel(scene, screen, "", {-200.0f, -400.0f}, 34.0f, {1250.0f, 70.0f}).Get<Text>();
    status.alignment = TextAnchor::MiddleLeft;
    remap.status = status;
    AddButton(scene, screen, "Reset to defaults", {680.0f, -400.0f}, {OperationBinding::To(remap, "ResetDefaults")},
              {400.0f, 90.0f});
    screen.SetActive(false);
    return screen;
}

}  // namespace vl::content
