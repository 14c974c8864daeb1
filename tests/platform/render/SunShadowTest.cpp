// The sun's shadow map: which objects cast into it, that it covers what the camera sees, and that
// its texel grid stays put while the camera moves (no shimmering edges).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"
#include "platform/render/SunShadow.h"

namespace vl {
namespace {

// Both members are rebuilt for each test, so no scene or collected view carries over. The tests
// add entities through the helpers, fill view with CollectRenderView, then either read its caster
// list or pass it to FitSunShadow.
class SunShadowView : public ::testing::Test {
protected:
    // Fixes a 16:9 screen before a camera exists, so the view's shape does not depend on what an
    // earlier test set.
    void SetUp() override { Application::SetScreenSize(1280, 720); }

    Camera& MakeCamera(Vector3 position, Vector3 euler) {
        Entity& e = engine.scene().CreateEntity("Camera");
        e.transform().SetPosition(position);
        e.transform().SetEulerAngles(euler);
        return e.Add<Camera>();
    }
    void MakeSun(Vector3 euler) {
        Entity& e = engine.scene().CreateEntity("Sun");
        e.transform().SetEulerAngles(euler);
        e.Add<Light>(LightType::Directional);
    }
    MeshRenderer& MakeBox(const char* name, Vector3 position, Color color = Color::white()) {
        Entity& e = engine.scene().CreateEntity(name);
        e.transform().SetPosition(position);
        return e.Add<MeshRenderer>(PrimitiveType::Box, color);
    }
    // Matches by address, not by name, so the reference from MakeBox has to stay valid while
    // further entities are added.
    bool Casts(const MeshRenderer& r) const {
        for (const DrawItem& d : view.shadowCasters)
            if (d.renderer == &r) return true;
        return false;
    }

    Engine engine;
    // Declared after engine and so destroyed before it, while the renderers its draw items point
    // to still exist.
    RenderView view;
};

// Each rejected box differs from Ahead in one respect that matters: distance, alpha, the
// castShadows flag or the shader. Glass, NoShadow and Unlit stand at the same depth as Ahead, so
// distance cannot be what excludes them.
TEST_F(SunShadowView, CastersAreNearbyOpaqueLitObjectsSeenOrNot) {
    Camera& cam = MakeCamera({0.0f, 2.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    MakeSun({50.0f, -30.0f, 0.0f});
    const MeshRenderer& ahead = MakeBox("Ahead", {0.0f, 0.0f, 10.0f});
    const MeshRenderer& behind = MakeBox("Behind", {0.0f, 0.0f, -8.0f});  // out of view, still shades ahead
    const MeshRenderer& far = MakeBox("Far", {0.0f, 0.0f, 200.0f});
    MeshRenderer& glass = MakeBox("Glass", {1.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
    MeshRenderer& opted = MakeBox("NoShadow", {-1.0f, 0.0f, 10.0f});
    opted.castShadows = false;
    MeshRenderer& glow = MakeBox("Unlit", {2.0f, 0.0f, 10.0f});
    glow.SetMaterial(Material::Create(Color::white(), std::string(Shaders::Unlit)));

    CollectRenderView(engine.scene(), cam, view);
    // Fatal on purpose: with shadows off the caster list says nothing about the individual boxes.
    ASSERT_TRUE(view.shadows);
    EXPECT_TRUE(Casts(ahead));
    EXPECT_TRUE(Casts(behind));
    // Proves that Behind is outside the camera's view, so it must have entered the caster list by
    // some other route than the visible draws.
    EXPECT_EQ(view.FindDraw(behind), nullptr);
    EXPECT_FALSE(Casts(far));
    EXPECT_FALSE(Casts(glass));
    EXPECT_FALSE(Casts(opted));
    EXPECT_FALSE(Casts(glow));

    RenderSettings::Of(engine.scene()).shadows = false;
    // Collects into the same view that held two casters a moment ago, so stale entries would show
    // up here.
    CollectRenderView(engine.scene(), cam, view);
    EXPECT_FALSE(view.shadows);
    EXPECT_TRUE(view.shadowCasters.empty());
}

TEST_F(SunShadowView, NoSunNoShadows) {
    Camera& cam = MakeCamera({0.0f, 2.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    // This box would cast if there were a sun, so the empty list comes from the missing light and
    // not from an empty scene.
    MakeBox("Ahead", {0.0f, 0.0f, 10.0f});
    CollectRenderView(engine.scene(), cam, view);
    EXPECT_FALSE(view.shadows);
    EXPECT_TRUE(view.shadowCasters.empty());
}

TEST_F(SunShadowView, MapHoldsTheViewOutToItsDistanceForAnySun) {
    Camera& cam = MakeCamera({3.0f, 5.0f, -2.0f}, {25.0f, 40.0f, 0.0f});
    // One collect serves the whole loop because the camera stays put. The sun is passed to
    // FitSunShadow directly, so the scene needs no light.
    CollectRenderView(engine.scene(), cam, view);
    const float distance = 60.0f;
    // Straight down and straight up run parallel to the world's vertical axis, where a light basis
    // built from a fixed up vector would collapse. The two slanted directions are not unit length.
    const Vector3 suns[] = {{0.0f, -1.0f, 0.0f}, {0.5f, -0.7f, 0.3f}, {-0.9f, -0.1f, 0.2f}, {0.0f, 1.0f, 0.0f}};
    for (const Vector3& sun : suns) {
        SCOPED_TRACE(testing::Message() << "sun " << sun.x << "," << sun.y << "," << sun.z);
        const SunShadow s = FitSunShadow(view, sun, distance, 2048);
        EXPECT_EQ(s.mapSize, 2048);
        EXPECT_GT(s.texelMetres, 0.0f);
        // The eye and the corners of the view at the map's distance all land inside the map.
        const Matrix4x4 invViewProj = (view.projection * view.view).inverse();
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                const Vector3 nearPoint = invViewProj.MultiplyPoint({x, y, -1.0f});
                const Vector3 dir = (nearPoint - view.cameraPosition).normalized();
                // The cosine of the angle between the corner ray and the forward axis. Dividing by
                // it puts the corner at a depth of 60 along forward rather than 60 along the ray:
                // for a ray 30 degrees off axis, 60 / 0.866 gives a length of about 69.3.
                const float along = Vector3::Dot(dir, view.cameraForward);
                const Vector3 corner = view.cameraPosition + dir * (distance / along);
                for (const Vector3& p : {corner, view.cameraPosition}) {
                    const Vector3 m = s.viewProj.MultiplyPoint(p);
                    // The map covers -1 to 1 on each axis, depth included; the extra 0.0001
                    // absorbs float rounding for points lying right on the border.
                    EXPECT_LE(std::fabs(m.x), 1.0001f);
                    EXPECT_LE(std::fabs(m.y), 1.0001f);
                    EXPECT_LE(std::fabs(m.z), 1.0001f);
                }
            }
    }
}

// A fixed world point must keep the same position within its texel wherever the camera goes. The
// map may slide by whole texels, but a fractional slide would make shadow edges crawl.
TEST_F(SunShadowView, TexelGridStaysFixedInTheWorldAsTheCameraMoves) {
    Camera& cam = MakeCamera({0.0f, 2.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    const Vector3 sun{0.4f, -0.8f, 0.45f};
    const Vector3 post{1.3f, 0.0f, 12.7f};
    // Moves the camera, collects and fits again, in that order, since the fit reads the camera
    // from view. The rotation stays as created, so just translation is tested.
    auto texelPhase = [&](const Vector3& at) {
        cam.transform().SetPosition(at);
        CollectRenderView(engine.scene(), cam, view);
        const SunShadow s = FitSunShadow(view, sun, 60.0f, 2048);
        const Vector3 m = s.viewProj.MultiplyPoint(post);
        // Maps -1..1 to 0..2048 texels: m.x = 0.1 gives 0.55 * 2048 = 1126.4, whose phase is 0.4.
        const float tx = (m.x * 0.5f + 0.5f) * static_cast<float>(s.mapSize);
        const float ty = (m.y * 0.5f + 0.5f) * static_cast<float>(s.mapSize);
        return Vector3{tx - std::floor(tx), ty - std::floor(ty), 0.0f};
    };
    const Vector3 start = texelPhase({0.0f, 2.0f, 0.0f});
    for (const Vector3& at : {Vector3{0.013f, 2.0f, 0.02f}, Vector3{0.4f, 2.1f, 0.9f}, Vector3{-3.0f, 2.0f, 5.5f}}) {
        const Vector3 phase = texelPhase(at);
        // A plain difference does not wrap, so post has to be a point whose phase is not close to
        // 0 or 1: 0.999 and 0.001 are neighbours on the grid yet differ by 0.998.
        EXPECT_NEAR(phase.x, start.x, 0.02f);
        EXPECT_NEAR(phase.y, start.y, 0.02f);
    }
}

TEST(SunShadowMap, SizeFollowsTheRenderHeightWithinBounds) {
    // The sizes are powers of two from 1024 to 4096; heights 1 and 100000 pin the two limits,
    // while 360 against 540 and 720 against 1080 bracket the steps between them.
    const struct {
        int height;
        int size;
    } cases[] = {{1, 1024}, {360, 1024}, {540, 2048}, {720, 2048}, {1080, 4096}, {2160, 4096}, {100000, 4096}};
    for (const auto& c : cases) EXPECT_EQ(ShadowMapSize(c.height), c.size) << c.height;
}

}  // namespace
}  // namespace vl
