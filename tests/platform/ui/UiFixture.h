// A tiny interface scene and scripted fingers shared by the widget and touch-control tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace vl::test {

// Records what its operations were called with.
class Recorder : public Component {
    VL_COMPONENT(Recorder)
public:
    std::vector<std::string> calls;
    void Clicked() { calls.emplace_back("Clicked"); }
    void Level(int index) { calls.push_back("Level " + std::to_string(index)); }
    void Value(float v) { calls.push_back("Value " + std::to_string(v)); }
    void Typed(const std::string& s) { calls.push_back("Typed " + s); }
};

class UiTest : public ::testing::Test {
protected:
    static constexpr float kW = 800.0f;
    static constexpr float kH = 600.0f;

    void SetUp() override { Application::SetScreenSize(static_cast<int>(kW), static_cast<int>(kH)); }

    // A constant-pixel canvas: canvas units are pixels, so rectangles read directly.
    Canvas& MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
        Entity& e = engine.scene().CreateEntity(name);
        Canvas& c = e.Add<Canvas>();
        c.scaleMode = CanvasScaleMode::ConstantPixelSize;
        c.sortOrder = sortOrder;
        return c;
    }
    // An element of `size` whose bottom-left corner sits at `corner` (pixels, y up) on a pixel canvas.
    Entity& MakeElement(Component& parent, const char* name, Vector2 corner, Vector2 size) {
        return MakeElement(parent.entity(), name, corner, size);
    }
    Entity& MakeElement(Entity& parent, const char* name, Vector2 corner, Vector2 size) {
        Entity& e = engine.scene().CreateEntity(name, &parent.transform());
        RectTransform& rt = e.Get<RectTransform>() != nullptr ? *e.Get<RectTransform>() : e.Add<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        rt.pivot = {0.0f, 0.0f};
        rt.anchoredPosition = corner;
        rt.sizeDelta = size;
        return e;
    }

    UiInput& ui() { return engine.scene().System<UiInput>(); }
    // One frame of fingers.
    void Frame(std::vector<PointerSample> samples) { ui().Process(samples); }
    void Tap(Vector2 p, int id = 0) { Frame({{id, p, PointerPhase::Began}}), Frame({{id, p, PointerPhase::Ended}}); }

    Engine engine;
};

}  // namespace vl::test
