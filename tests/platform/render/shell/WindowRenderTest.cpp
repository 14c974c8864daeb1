/*
 * Renders real scenes into a small hidden window and checks the pixels that come back, along with
 * the handling of SDL events. One engine and one window serve the whole suite; each Load registers
 * and enters a fresh scene, while SetUp puts shared settings back. A typical test loads a scene,
 * runs game frames, calls Capture and reads colours with At. Input tests inject events between
 * frames and then look at Input, the interface or the inspector. If no window can be opened, the
 * tests are skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/shell/GameWindow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Mesa's GL driver keeps a few allocations for the life of the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace vl {
namespace {

// Many pixel positions below are worked out for this size, so changing it means recomputing them.
constexpr int kW = 320;
constexpr int kH = 240;

class Clicks : public Component {
    VL_COMPONENT(Clicks)
public:
    int count = 0;
    void Clicked() { ++count; }
};
// Registers Clicked under its name, so that OperationBinding::To can find it from a string.
VL_OPERATIONS(Clicks, Clicked)

struct Pixel {
    // Plain ints, so channels can be subtracted and scaled without wrapping at 255.
    int r, g, b;
};

class WindowRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine = new Engine();
        WindowOptions options;
        options.width = kW;
        options.height = kH;
        options.hidden = true;
        options.vsync = false;
        // Ownership passes to the raw static pointer, which TearDownTestSuite deletes. A null
        // result leaves the reason in openError for the skip message.
        window = GameWindow::Open(*engine, options, openError).release();
    }
    static void TearDownTestSuite() {
        // The window goes first because it was opened on the engine.
        delete window;
        window = nullptr;
        delete engine;
        engine = nullptr;
    }
    void SetUp() override {
        // The skip returns at once, so nothing below it runs without a window.
        if (window == nullptr) GTEST_SKIP() << "no OpenGL 3.3 window (neither a display nor SDL's offscreen EGL driver): " << openError;
        // These settings outlive a single test; a key held or an inspector opened by the previous
        // one would otherwise leak in.
        Input::Reset();
        OnScreenControls::ResetSink();
        GameWindow::SetTouchControlsForced(false);
        OnScreenControls::SetVisible(true);
        window->inspector().SetVisible(false);
        RenderResolution::Clear();
    }
    // GoogleTest calls this even after a skip, so it must not touch window.
    void TearDown() override { RenderResolution::Clear(); }

    // Loads a scene built by `build` with a camera at the origin looking along +z.
    void Load(const std::function<void(Scene&)>& build) {
        // The engine is shared, so each load needs a name and an index of its own: RenderTest1
        // with 1001, then RenderTest2 with 1002.
        static int serial = 0;
        const std::string name = "RenderTest" + std::to_string(++serial);
        // Captures build by value, so the registered function does not depend on Load's parameter.
        engine->sceneRegistry().Register(name, 1000 + serial, [build](Scene& scene) {
            Entity& cam = scene.CreateEntity("Camera");
            cam.SetTag("MainCamera");
            cam.Add<Camera>();
            RenderSettings& sky = RenderSettings::Of(scene);
            // Equal top and horizon colours remove the gradient. In bytes the sky is 51, 102, 204,
            // which later tests compare against.
            sky.skyTop = sky.skyHorizon = {0.2f, 0.4f, 0.8f, 1.0f};
            sky.cloudCover = 0.0f;  // a flat sky to read colours against
            build(scene);
        });
        // ASSERT_TRUE needs a function that returns void, so Load cannot hand the result back.
        ASSERT_TRUE(engine->LoadNow(name));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) window->RunGameFrame();
    }
    void Capture() {
        // The draw has to come before the read. Changing a setting and calling Capture again
        // redraws the same scene without asking for another game frame.
        window->Draw();
        window->ReadPixels(pixels, width, height);
    }
    // (x, y) from the top-left corner.
    [[nodiscard]] Pixel At(int x, int y) const {
        // Rows start at the top with four bytes per pixel: (160, 120) in a 320-wide picture is
        // (120 * 320 + 160) * 4 = 154240. Valid after a Capture, for positions inside the picture.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Hands the event straight to the window instead of going through SDL's queue, so its effect
    // can be checked on the next line.
    static void Inject(SDL_Event e) { window->HandleEvent(e); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields filled in must belong to the event's type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window: x 80 of 320 becomes 0.25.
        e.tfinger.x = x / static_cast<float>(kW);
        e.tfinger.y = y / static_cast<float>(kH);
        return e;
    }
    static Entity& Element(Scene& scene, Entity& parent, const char* name, Vector2 corner, Vector2 size) {
        Entity& e = scene.CreateEntity(name, &parent.transform());
        RectTransform& rt = e.Add<RectTransform>();
        // Anchor and pivot both sit at the bottom left, so corner is the offset of the element's
        // lower left corner with y pointing up. An element at y 150 with height 60 covers rows 240
        // - 210 = 30 to 90 from the top.
        rt.SetAnchor({0.0f, 0.0f});
        rt.pivot = {0.0f, 0.0f};
        rt.anchoredPosition = corner;
        rt.sizeDelta = size;
        return e;
    }
    static Entity& PixelCanvas(Scene& scene) {
        Entity& e = scene.CreateEntity("Canvas");
        // Makes one interface unit one window pixel, which the hard-coded click and text positions
        // rely on.
        e.Add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
        return e;
    }

    static inline Engine* engine = nullptr;
    static inline GameWindow* window = nullptr;
    static inline std::string openError;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// Allows a few steps per channel for rounding on the way through the renderer.
void ExpectNear(Pixel p, Pixel expected, int tolerance = 3) {
    EXPECT_NEAR(p.r, expected.r, tolerance);
    EXPECT_NEAR(p.g, expected.g, tolerance);
    EXPECT_NEAR(p.b, expected.b, tolerance);
}

TEST_F(WindowRender, BoxColourAtTheCentreAndSkyAtTheTopCorners) {
    Load([](Scene& scene) {
        Entity& box = scene.CreateEntity("Box");
        box.transform().SetPosition({0.0f, 0.0f, 3.0f});
        // Unlit, so the pixel shows the material's own colour: 0.9 * 255 rounds to 230 and 0.1 *
        // 255 to 26.
        box.Add<MeshRenderer>(PrimitiveType::Box, Material::Create({0.9f, 0.1f, 0.1f, 1.0f}, std::string(Shaders::Unlit)));
    });
    Frames(2);
    Capture();
    ASSERT_EQ(width, kW);
    ASSERT_EQ(height, kH);
    ExpectNear(At(kW / 2, kH / 2), {230, 26, 26});
    ExpectNear(At(0, 0), {51, 102, 204});
    ExpectNear(At(kW - 1, 0), {51, 102, 204});
    // Saves a picture for looking at when the variable is set; the test does not need it
    // otherwise.
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(window->SaveScreenshot(std::string(dir) + "/box.png", error)) << error;
    }
}

// A floor lit by a sun straight above, with a slab floating over part of it.
void BuildShadedFloor(Scene& scene, Surface floorSurface = Surface::Plain) {
    Entity& sun = scene.CreateEntity("Sun");
    sun.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    sun.Add<Light>(LightType::Directional, Color::white(), 1.0f);
    Entity& floor = scene.CreateEntity("Floor");
    floor.transform().SetPosition({0.0f, -1.0f, 6.0f});
    floor.transform().SetLocalScale({20.0f, 0.1f, 20.0f});
    floor.Add<MeshRenderer>(PrimitiveType::Box, Color{0.7f, 0.7f, 0.7f, 1.0f}).material().SetSurface(floorSurface);
    Entity& slab = scene.CreateEntity("Slab");
    // Hangs above the camera's eye height, so it shades the floor below without hiding that spot
    // from view.
    slab.transform().SetPosition({0.0f, 1.5f, 4.0f});
    slab.transform().SetLocalScale({1.2f, 0.2f, 1.2f});
    slab.Add<MeshRenderer>(PrimitiveType::Box, Color{0.7f, 0.7f, 0.7f, 1.0f});
}

TEST_F(WindowRender, SunShadowDarkensTheFloorUnderASlabOnlyWhileShadowsAreOn) {
    // (0, -1, 4) under the slab and (2.5, -1, 4) in the open, on screen.
    const int underX = kW / 2, openX = 290, y = 172;
    Load([](Scene& scene) { BuildShadedFloor(scene); });
    Frames(1);
    Capture();
    // With a 60 degree field of view, 120 / tan(30°) gives about 208 pixels per unit at depth 1.
    // The point one unit down at depth 4 lands at 120 + 52 = 172, and 2.5 units right at 160 + 130
    // = 290.
    const Pixel under = At(underX, y);
    const Pixel open = At(openX, y);
    // In whole numbers, the shaded red must be below 60% of the open one: with 150 in the open it
    // has to be under 90.
    EXPECT_LT(under.r * 10, open.r * 6) << under.r << " vs " << open.r;

    // The control: the same two spots must match once shadows are off, so the gap above comes from
    // the shadow and not from the lighting or the viewing angle.
    RenderSettings::Current().shadows = false;
    Capture();
    EXPECT_NEAR(At(underX, y).r, At(openX, y).r, 6);
}

TEST_F(WindowRender, EachSurfaceDrawsDetailWherePlainIsFlat) {
    struct Case {
        Surface surface;
        bool detailed;
    } const cases[] = {{Surface::Plain, false}, {Surface::Concrete, true}, {Surface::Brick, true},
                       {Surface::Metal, true}, {Surface::Wood, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        Load([&c](Scene& scene) {
            Entity& sun = scene.CreateEntity("Sun");
            sun.transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
            sun.Add<Light>(LightType::Directional, Color::white(), 1.0f);
            // Fog would tint the wall by distance and give even the plain surface a spread of
            // shades.
            RenderSettings::Of(scene).fog = false;
            Entity& wall = scene.CreateEntity("Wall");
            wall.transform().SetPosition({0.0f, 0.0f, 3.0f});
            // Larger than the view at this depth, so the samples below hit nothing but the wall.
            wall.transform().SetLocalScale({6.0f, 6.0f, 0.2f});
            wall.Add<MeshRenderer>(PrimitiveType::Box, Color{0.6f, 0.6f, 0.6f, 1.0f}).material().SetSurface(c.surface);
        });
        Frames(1);
        Capture();
        // Starts inverted so that the first sample sets both ends. The gap between the two limits,
        // at most 4 for flat and more than 20 for detailed, leaves room for rounding.
        int lo = 255, hi = 0;
        for (int y = 20; y < kH - 20; y += 2)
            for (int x = 20; x < kW - 20; x += 2) {
                lo = std::min(lo, At(x, y).r);
                hi = std::max(hi, At(x, y).r);
            }
        if (c.detailed) EXPECT_GT(hi - lo, 20);
        else EXPECT_LE(hi - lo, 4);
    }
}

TEST_F(WindowRender, EmissionGlowsWithoutAnyLight) {
    for (const float emission : {0.0f, 1.0f}) {
        Load([emission](Scene& scene) {
            RenderSettings& look = RenderSettings::Of(scene);
            // With no ambient light and no Light in the scene, emission is the one source left to
            // brighten the box.
            look.ambientLight = Color::black();
            look.fog = false;
            Entity& box = scene.CreateEntity("Pad");
            box.transform().SetPosition({0.0f, 0.0f, 3.0f});
            box.Add<MeshRenderer>(PrimitiveType::Box, Color{0.2f, 0.8f, 0.3f, 1.0f}).material().SetEmission(emission);
        });
        Frames(1);
        Capture();
        const Pixel p = At(kW / 2, kH / 2);
        // Full emission shows the base colour: 0.2, 0.8 and 0.3 become 51, 204 and 77. The run
        // with zero emission has to stay nearly black.
        if (emission > 0.0f) ExpectNear(p, {51, 204, 77}, 6);
        else EXPECT_LT(p.g, 8);
    }
}

TEST_F(WindowRender, DiagonalEdgesAreSmoothed) {
    Load([](Scene& scene) {
        // Black behind an unlit white box leaves two true colours, so any grey in between must
        // come from edge smoothing.
        RenderSettings::Of(scene).skyTop = RenderSettings::Of(scene).skyHorizon = Color::black();
        RenderSettings::Of(scene).fog = false;
        Entity& box = scene.CreateEntity("Box");
        box.transform().SetPosition({0.0f, 0.0f, 4.0f});
        // A roll of 30 degrees makes all four edges cross the pixel grid at a slant; upright edges
        // could fall on pixel borders and leave nothing to blend.
        box.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
        box.Add<MeshRenderer>(PrimitiveType::Box, Material::Create(Color::white(), std::string(Shaders::Unlit)));
    });
    Frames(1);
    Capture();
    // Without smoothing every pixel is either the box or the black sky.
    int between = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int r = At(x, y).r;
            if (r > 40 && r < 215) ++between;
        }
    // The near face is 3.5 away, so each edge is about 59 pixels long, and the four together offer
    // far more than 40 candidates.
    EXPECT_GT(between, 40);
}

TEST_F(WindowRender, LitBoxIsShadedByItsFacesToTheSun) {
    Load([](Scene& scene) {
        Entity& sun = scene.CreateEntity("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.Add<Light>(LightType::Directional, Color::white(), 1.0f);
        Entity& box = scene.CreateEntity("Box");
        box.transform().SetPosition({0.0f, 0.0f, 4.0f});
        // Turns an upright edge towards the camera, with a face sloping away equally on each side,
        // so the view itself does not favour either one.
        box.transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
        box.Add<MeshRenderer>(PrimitiveType::Box, Color{0.8f, 0.2f, 0.2f, 1.0f});
    });
    Frames(1);
    Capture();
    // Two faces of the turned box meet at the centre; the one turned to the sun is brighter.
    const Pixel left = At(kW / 2 - 20, kH / 2);
    const Pixel right = At(kW / 2 + 20, kH / 2);
    // The material's red is four times its green, while the sky has more green than red; this
    // confirms that the sample hit the box.
    EXPECT_GT(left.r, 2 * left.g);
    EXPECT_GT(right.r, 2 * right.g);
    // Takes the difference without its sign, so the test does not fix which side is the brighter
    // one.
    EXPECT_GT(std::abs(left.r - right.r), 10);
}

TEST_F(WindowRender, BloomSpillsLightPastABrightEdgeOnlyWhenOn) {
    Bloom* bloom = nullptr;
    Load([&bloom](Scene& scene) {
        Camera& cam = *scene.FindEntity("Camera")->Get<Camera>();
        // A pure black background means that any light beyond the box was put there by bloom.
        cam.clearFlags = CameraClear::SolidColor;
        cam.backgroundColor = Color::black();
        bloom = &cam.entity().Add<Bloom>();
        bloom->intensity = 1.5f;
        // Well below the white of the lamp, so the lamp passes it while the black background does
        // not.
        bloom->threshold = 0.5f;
        Entity& box = scene.CreateEntity("Lamp");
        box.transform().SetPosition({0.0f, 0.0f, 6.0f});
        box.Add<MeshRenderer>(PrimitiveType::Box, Material::Create(Color::white(), std::string(Shaders::Unlit)));
    });
    Frames(1);
    // Just outside the box's right edge.
    const int x = kW / 2 + static_cast<int>(0.5f / 6.0f / std::tan(30.0f * Mathf::Deg2Rad) * kH / 2.0f) + 4;
    // The column works out to 160 + 17 + 4 = 181. The near face, 5.5 away, ends at about 179, so
    // the extra 4 pixels keep the sample off the box itself.
    Capture();
    const int lit = At(x, kH / 2).r;
    bloom->SetEnabled(false);
    Capture();
    // Exactly zero, since nothing else reaches this pixel; it also proves that the sample lies
    // outside the lamp.
    EXPECT_EQ(At(x, kH / 2).r, 0);
    EXPECT_GT(lit, 10);
}

TEST_F(WindowRender, TextWidgetDrawsWhereItStands) {
    Load([](Scene& scene) {
        Camera& cam = *scene.FindEntity("Camera")->Get<Camera>();
        cam.clearFlags = CameraClear::SolidColor;
        cam.backgroundColor = Color::black();
        Entity& canvas = PixelCanvas(scene);
        Text& text = Element(scene, canvas, "Title", {20, 150}, {200, 60}).Add<Text>();
        text.text = "VAULT";
        text.fontSize = 40.0f;
        text.color = Color::white();
    });
    Frames(1);
    Capture();
    // The element covers x 20..220 and, from the top, y 30..90.
    int inside = 0;
    // Counts pixels brighter than half, which ignores the faint fringe of the glyphs.
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 220; ++x) inside += At(x, y).r > 128 ? 1 : 0;
    int outside = 0;
    // Starts 30 rows below the element and accepts no lit pixel at all, so text drawn flipped or
    // at the wrong height is caught.
    for (int y = 120; y < kH; ++y)
        for (int x = 0; x < kW; ++x) outside += At(x, y).r > 0 ? 1 : 0;
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(WindowRender, ClickOnAButtonCallsItsBoundOperation) {
    Clicks* clicks = nullptr;
    Load([&clicks](Scene& scene) {
        Entity& canvas = PixelCanvas(scene);
        clicks = &scene.CreateEntity("Menu").Add<Clicks>();
        Entity& b = Element(scene, canvas, "Start", {100, 80}, {120, 60});
        b.Add<Image>();
        // Binds by the name registered with VL_OPERATIONS, so renaming Clicked means changing this
        // string too.
        b.Add<Button>().onClick.push_back(OperationBinding::To(*clicks, "Clicked"));
    });
    Frames(1);
    // Window pixels from the top: the button spans x 100..220, y 100..160.
    Inject(Mouse(SDL_MOUSEMOTION, 160, 130));
    // Press and release are given separate frames, so the interface sees the button held before it
    // is let go.
    Inject(Mouse(SDL_MOUSEBUTTONDOWN, 160, 130));
    Frames(1);
    Inject(Mouse(SDL_MOUSEBUTTONUP, 160, 130));
    Frames(1);
    EXPECT_EQ(clicks->count, 1);
    // The same sequence away from the button must leave the count at 1, which shows that the
    // position decides and not just the click.
    Inject(Mouse(SDL_MOUSEMOTION, 10, 10));
    Inject(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frames(1);
    Inject(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
    Frames(1);
    EXPECT_EQ(clicks->count, 1);
}

TEST_F(WindowRender, TouchOnTheJoystickMovesTheAxes) {
    Load([](Scene& scene) {
        Entity& canvas = PixelCanvas(scene);
        OnScreenJoystick& stick = Element(scene, canvas, "JoystickMove", {20, 20}, {120, 120}).Add<OnScreenJoystick>();
        // Moving the finger 40 pixels from the centre reaches the full radius, so an axis should
        // read close to 1.
        stick.radius = 40.0f;
        stick.deadZone = 0.1f;
    });
    Frames(1);
    // The stick's centre is (80, 80) from the bottom left: (80, 160) from the top.
    Inject(Finger(SDL_FINGERDOWN, 7, 80, 160));
    Frames(1);
    // Keeps finger id 7, which ties the motion to the touch that took hold of the stick. From x 80
    // to 120 is one whole radius to the right.
    Inject(Finger(SDL_FINGERMOTION, 7, 120, 160));
    Frames(2);  // the controls route in one frame's input phase and the axes read in the next
    EXPECT_GT(Input::AxisRaw("Horizontal"), 0.9f);
    EXPECT_NEAR(Input::AxisRaw("Vertical"), 0.0f, 0.05f);
    // Window y grows downwards, so going from 160 to 120 must give a positive Vertical.
    Inject(Finger(SDL_FINGERMOTION, 7, 80, 120));  // up the screen
    Frames(2);
    EXPECT_GT(Input::AxisRaw("Vertical"), 0.9f);
    Inject(Finger(SDL_FINGERUP, 7, 80, 120));
    Frames(2);
    // Letting go returns both axes to exactly zero, with no leftover from the last position.
    EXPECT_FLOAT_EQ(Input::AxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::AxisRaw("Vertical"), 0.0f);
}

TEST_F(WindowRender, LowResolutionDrawsAQuarterSizedImage) {
    Load([](Scene& scene) {
        Entity& box = scene.CreateEntity("Box");
        box.transform().SetPosition({0.0f, 0.0f, 3.0f});
        box.Add<MeshRenderer>(PrimitiveType::Sphere, Color::green());
    });
    // Asks for 80 by 60. The renderer's figures are read after Capture, because it is the draw
    // that applies the new size.
    Application::SetResolution(kW / 4, kH / 4, true);
    Frames(1);
    Capture();
    EXPECT_EQ(window->renderer().stats().renderWidth, kW / 4);
    EXPECT_EQ(window->renderer().stats().renderHeight, kH / 4);
    EXPECT_EQ(window->renderer().stats().targetWidth, kW);  // scaled up to the whole window
    EXPECT_EQ(width, kW);
    EXPECT_EQ(Application::ScreenWidth(), kW);  // the interface stays in window pixels
    // Asking for the window's own size again goes back to full resolution.
    Application::SetResolution(kW, kH, true);
    Frames(1);
    Capture();
    EXPECT_EQ(window->renderer().stats().renderWidth, kW);
}

TEST_F(WindowRender, F1TogglesTheInspectorWithoutReachingTheGame) {
    Load([](Scene& scene) { scene.CreateEntity("Crate"); });
    // Sends the release as well, so F1 is not left held for whatever follows.
    Inject(Key(SDL_KEYDOWN, SDLK_F1));
    Inject(Key(SDL_KEYUP, SDLK_F1));
    Frames(1);
    EXPECT_TRUE(window->inspector().visible());
    EXPECT_FALSE(Input::Key(KeyCode::kF1));
    Capture();  // the open overlay builds its windows from the live scene
    const Pixel corner = At(kW - 2, kH - 2);
    const Pixel underOverlay = At(40, 40);
    // Packs the three channels into one number, so a difference in any of them counts. The scene
    // has a flat sky and no renderers, so without the overlay both pixels would be equal.
    EXPECT_NE(underOverlay.r * 65536 + underOverlay.g * 256 + underOverlay.b, corner.r * 65536 + corner.g * 256 + corner.b);
    // The key press toggles at once; no frame is needed before the check.
    Inject(Key(SDL_KEYDOWN, SDLK_F1));
    EXPECT_FALSE(window->inspector().visible());
}

TEST_F(WindowRender, TouchControlsHideForKeysAndPadsAndReturnOnTouch) {
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_Event restingStick{};
    restingStick.type = SDL_CONTROLLERAXISMOTION;
    restingStick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // About 6% of the axis range of 32767; the pushed stick's 30000 is about 92%.
    restingStick.caxis.value = 2000;  // inside the dead zone
    SDL_Event pushedStick = restingStick;
    pushedStick.caxis.value = 30000;
    SDL_Event touchMouse = Mouse(SDL_MOUSEMOTION, 10, 10);
    // SDL puts this id on mouse events it makes up from touches, which is how they can be told
    // from a real mouse.
    touchMouse.motion.which = SDL_TOUCH_MOUSEID;
    struct Step {
        const char* what;
        SDL_Event event;
        bool visible;
    };
    // The order matters, since each row starts from the state the previous one left. The rows that
    // expect no change come once while hidden and twice while visible.
    const Step steps[] = {
        {"a key", Key(SDL_KEYDOWN, SDLK_w), false},
        {"the mouse can work them: no change", Mouse(SDL_MOUSEMOTION, 50, 50), false},
        {"a touch", Finger(SDL_FINGERDOWN, 1, 50, 50), true},
        {"a mouse click changes nothing", Mouse(SDL_MOUSEBUTTONDOWN, 50, 50), true},
        {"a resting stick is not in use", restingStick, true},
        {"a pushed stick", pushedStick, false},
        {"a synthesized mouse event is a touch", touchMouse, true},
        {"a pad button", pad, false},
        {"a lifted finger", Finger(SDL_FINGERUP, 1, 50, 50), true},
    };
    for (const Step& step : steps) {
        Inject(step.event);
        EXPECT_EQ(OnScreenControls::IsVisible(), step.visible) << step.what;
    }

    GameWindow::SetTouchControlsForced(true);
    EXPECT_TRUE(OnScreenControls::IsVisible());
    // Both a key and a pad button would hide the controls in the table above; while forced they
    // must not.
    Inject(Key(SDL_KEYDOWN, SDLK_w));
    Inject(pad);
    EXPECT_TRUE(OnScreenControls::IsVisible()) << "forced on";
    GameWindow::SetTouchControlsForced(false);
    // Once forcing ends, the usual rules apply again and the controls end up hidden.
    Inject(Key(SDL_KEYUP, SDLK_w));
    EXPECT_FALSE(OnScreenControls::IsVisible());
}

}  // namespace
}  // namespace vl
