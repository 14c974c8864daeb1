// The menu buttons content builds: what the pointer's hover and press look like.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/SceneBuilding.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vl {
namespace {

TEST(MenuButtons, TheHoveredButtonIsClearlyLighterAndThePressedOneDarker) {
    Engine engine;
    Input::Install(engine);
    content::RegisterAll(engine);
    Entity& parent = engine.scene().CreateEntity("Parent");
    Button& button = *content::AddButton(engine.scene(), parent, "Start", {0.0f, 0.0f}, {}).Get<Button>();
    const Color base = button.Get<Image>()->color;
    // Multiplies the tint into the image's own colour channel by channel and adds up the products,
    // unweighted. White as the tint leaves the base colour as it is, so it serves as the baseline:
    // a base of (0.2, 0.2, 0.2) sums to 0.6, and the hovered sum must exceed 0.9.
    const auto lightness = [&](const Color& tint) { return base.r * tint.r + base.g * tint.g + base.b * tint.b; };
    EXPECT_GT(lightness(button.highlightedColor), 1.5f * lightness(Color::white()));
    EXPECT_LT(lightness(button.pressedColor), lightness(Color::white()));
    Input::Reset();
}

}  // namespace
}  // namespace vl
