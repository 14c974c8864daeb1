/*
 * Checks the data handed to drawing, without drawing anything: scene objects are set up,
 * CollectRenderView turns them into a RenderView, and the tests read its draw lists, lights, sky,
 * fog, passes and effects. Camera projection, level-of-detail meshes and render resolution are
 * checked directly. Particles are advanced by Simulate and trails by whole engine frames. Many
 * expected numbers follow from the 800 x 600 screen that the fixture sets, and tests often gather
 * repeatedly into one view, so stale entries from an earlier gather would show up as failures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/TrailRenderer.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The screen size is set before each test because aspect, pixel positions and levels of detail
// depend on it. RenderResolution is static state that outlives the engine, so it is cleared
// afterwards to keep tests independent.
class RenderData : public ::testing::Test {
protected:
    void SetUp() override { Application::SetScreenSize(800, 600); }
    void TearDown() override { RenderResolution::Clear(); }

    Camera& MakeCamera(const char* name = "Camera", Vector3 position = {}) {
        Entity& e = engine.scene().CreateEntity(name);
        e.transform().SetPosition(position);
        return e.Add<Camera>();
    }
    MeshRenderer& MakeBox(Vector3 position, Color color = Color::red()) {
        Entity& e = engine.scene().CreateEntity("Box");
        e.transform().SetPosition(position);
        return e.Add<MeshRenderer>(PrimitiveType::Box, color);
    }
    // Refills the fixture's single view and returns a reference to it. A later call overwrites the
    // result, so draws have to be looked up again after each gather.
    const RenderView& Gather(const Camera& camera) {
        CollectRenderView(engine.scene(), camera, view);
        return view;
    }

    Engine engine;
    RenderView view;
};

TEST_F(RenderData, ScreenPointsAndRaysAgree) {
    Camera& cam = MakeCamera("Camera", {1.0f, 2.0f, -3.0f});
    cam.transform().SetEulerAngles({10.0f, 30.0f, 0.0f});
    struct Case {
        Vector3 screen;
    } cases[] = {{{400.0f, 300.0f, 5.0f}}, {{0.0f, 0.0f, 2.0f}}, {{800.0f, 600.0f, 50.0f}}, {{123.0f, 456.0f, 7.5f}}};
    for (const Case& c : cases) {
        // The z of a screen point is the depth from the camera, which is why it must survive the
        // round trip along with the pixel.
        const Vector3 world = cam.ScreenToWorldPoint(c.screen);
        const Vector3 back = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-3f);
        // The ray through that pixel passes through the world point.
        const Ray ray = cam.ScreenPointToRay(c.screen);
        // Projecting onto the ray gives the nearest point on it, so the distance below is how far
        // the ray misses the world point. This relies on the direction having unit length.
        const float along = Vector3::Dot(world - ray.origin, ray.direction);
        EXPECT_LT(Vector3::Distance(ray.GetPoint(along), world), 1e-3f);
    }
    const Ray centre = cam.ViewportPointToRay({0.5f, 0.5f, 0.0f});
    EXPECT_LT(Vector3::Distance(centre.direction, cam.transform().forward()), 1e-5f);
}

TEST_F(RenderData, ProjectionFollowsFieldOfViewAndAspect) {
    Camera& cam = MakeCamera();
    cam.fieldOfView = 90.0f;
    // At 90 degrees the top edge is as high as the point is far.
    EXPECT_NEAR(cam.WorldToViewportPoint({0.0f, 4.0f, 4.0f}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(cam.aspect(), 800.0f / 600.0f, 1e-6f);
    cam.SetAspect(2.0f);
    // With aspect 2 the half width at depth 4 is 4 x 2 = 8, so x = 8 falls on the right edge.
    EXPECT_NEAR(cam.WorldToViewportPoint({8.0f, 0.0f, 4.0f}).x, 1.0f, 1e-5f);
    LogCapture log;
    // A zero aspect is refused with one log line, and the 2.0 set before stays in force.
    cam.SetAspect(0.0f);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
    // Drops the override, so the aspect comes from the screen again.
    cam.ResetAspect();
    EXPECT_NEAR(cam.aspect(), 800.0f / 600.0f, 1e-6f);
}

TEST_F(RenderData, MainCameraIsTaggedOrFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("First");
    Camera& tagged = MakeCamera("Tagged");
    // Neither camera has the tag yet, so the first enabled one is taken.
    EXPECT_EQ(Camera::Main(), &first);
    tagged.entity().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    // The tag does not help a disabled camera; the choice falls back to the untagged one.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // An inactive entity rules its camera out just as a disabled component does, so no candidate
    // is left.
    first.entity().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &tagged);
}

TEST_F(RenderData, SharedMaterialEditsShowOnEveryUserInstanceEditsOnOne) {
    Camera& cam = MakeCamera();
    auto shared = Material::Create(Color::green());
    MeshRenderer& a = MakeBox({-1.0f, 0.0f, 5.0f});
    MeshRenderer& b = MakeBox({1.0f, 0.0f, 5.0f});
    a.SetMaterial(shared);
    b.SetMaterial(shared);
    shared->SetColor(Color::blue());
    Gather(cam);
    EXPECT_EQ(view.FindDraw(a)->color, Color::blue());
    EXPECT_EQ(view.FindDraw(b)->color, Color::blue());
    EXPECT_EQ(view.FindDraw(a)->material, view.FindDraw(b)->material);

    // Asking for material() gives this renderer a copy of its own. The edit therefore leaves the
    // shared material and the other box blue, and the two draws no longer point to the same
    // material.
    a.material().SetColor(Color::yellow());
    Gather(cam);
    EXPECT_EQ(view.FindDraw(a)->color, Color::yellow());
    EXPECT_EQ(view.FindDraw(b)->color, Color::blue());
    EXPECT_EQ(shared->color(), Color::blue());
    EXPECT_NE(view.FindDraw(a)->material, shared.get());
}

TEST_F(RenderData, MaterialSwapColourAndEnabledReachTheView) {
    Camera& cam = MakeCamera();
    MeshRenderer& box = MakeBox({0.0f, 0.0f, 5.0f}, Color::red());
    Gather(cam);
    ASSERT_NE(view.FindDraw(box), nullptr);
    EXPECT_EQ(view.FindDraw(box)->color, Color::red());

    auto glow = Material::Create(Color::white(), std::string(Shaders::Unlit));
    glow->SetFloat("_Glow", 2.0f);
    box.SetMaterial(glow);
    Gather(cam);
    EXPECT_EQ(view.FindDraw(box)->material, glow.get());
    EXPECT_FLOAT_EQ(view.FindDraw(box)->material->GetFloat("_Glow"), 2.0f);

    LogCapture log;
    // A null material is refused with one log line and the renderer keeps the one it had, so a
    // draw is not left without a material.
    box.SetMaterial(nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(box.sharedMaterialPtr(), glow);

    // The component's own switch and the entity's are tried separately, since either one alone
    // must take the box out of the view.
    box.SetEnabled(false);
    EXPECT_EQ(Gather(cam).FindDraw(box), nullptr);
    box.SetEnabled(true);
    box.entity().SetActive(false);
    EXPECT_EQ(Gather(cam).FindDraw(box), nullptr);
    box.entity().SetActive(true);
    EXPECT_NE(Gather(cam).FindDraw(box), nullptr);
    engine.scene().DestroyNow(box.entity());
    // The box was the only renderer, so the whole list must be empty and not just the lookup.
    EXPECT_TRUE(Gather(cam).opaque.empty());
}

TEST_F(RenderData, ViewCullsOutsideTheFrustumAndOrdersTransparentBackToFront) {
    Camera& cam = MakeCamera();
    MakeBox({0.0f, 0.0f, -5.0f});                // behind
    MakeBox({0.0f, 0.0f, 2000.0f});              // beyond far
    MakeBox({100.0f, 0.0f, 5.0f});               // far to the right
    MeshRenderer& seen = MakeBox({0.0f, 0.0f, 5.0f});
    // The alpha of 0.5 is what puts this box in the transparent list. It is created before the
    // farther one, so the expected order cannot come from creation order.
    MeshRenderer& near = MakeBox({0.0f, 0.0f, 3.0f}, {1, 1, 1, 0.5f});
    MeshRenderer& far = MakeBox({0.0f, 0.0f, 9.0f}, {1, 1, 1, 0.5f});
    // The centre is behind the camera, so a cull by centre point would lose this box; its bounds
    // have to be tested.
    MeshRenderer& edge = MakeBox({0.0f, 0.0f, -0.2f});  // straddles the camera: still drawn
    Gather(cam);
    ASSERT_EQ(view.opaque.size(), 2u);
    EXPECT_NE(view.FindDraw(seen), nullptr);
    EXPECT_NE(view.FindDraw(edge), nullptr);
    ASSERT_EQ(view.transparent.size(), 2u);
    EXPECT_EQ(view.transparent[0].renderer, &far);
    EXPECT_EQ(view.transparent[1].renderer, &near);
}

TEST_F(RenderData, OpaqueDrawsAreBatchedByMeshAndLevelThenNearestFirst) {
    // 800 x 600 screen, 60 degree field: a sphere's bounds span about 450 / depth pixels of radius.
    Camera& cam = MakeCamera();
    // The figure of 450 comes from 300 / tan(30°), about 520 pixels per unit at depth 1, times
    // 0.866, half the diagonal of a unit cube. Depth 2 gives 225 pixels and level 0, depth 12
    // gives about 37 and level 1, and depth 40 gives about 11 and level 2.
    auto sphere = [&](float z) -> MeshRenderer& {
        Entity& e = engine.scene().CreateEntity("Ball");
        e.transform().SetPosition({0.0f, 0.0f, z});
        return e.Add<MeshRenderer>(PrimitiveType::Sphere, Color::green());
    };
    MeshRenderer& farBall = sphere(40.0f);
    MeshRenderer& boxFar = MakeBox({0.0f, 0.0f, 30.0f});
    MeshRenderer& closeBall = sphere(2.0f);
    MeshRenderer& midBall = sphere(12.0f);
    MeshRenderer& boxNear = MakeBox({1.0f, 0.0f, 4.0f});
    MeshRenderer& fartherBall = sphere(60.0f);
    Gather(cam);
    EXPECT_EQ(view.FindDraw(closeBall)->lod, 0);
    EXPECT_EQ(view.FindDraw(midBall)->lod, 1);
    EXPECT_EQ(view.FindDraw(farBall)->lod, 2);
    EXPECT_EQ(view.FindDraw(boxFar)->lod, 0);  // one shape at every level: never split into batches
    std::vector<const MeshRenderer*> order;
    for (const DrawItem& d : view.opaque) order.push_back(d.renderer);
    // Mesh comes first, then level, then distance: the box at 30 is drawn before the ball at 2
    // because boxes form one batch. Within level 2, the ball at 40 precedes the one at 60.
    EXPECT_EQ(order, (std::vector<const MeshRenderer*>{&boxNear, &boxFar, &closeBall, &midBall, &farBall, &fartherBall}));
}

TEST(PrimitiveMeshes, CoarserLevelsHaveFewerTrianglesAndTheSameBounds) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        SCOPED_TRACE(std::string(PrimitiveName(type)));
        for (int lod = 1; lod < kLodCount; ++lod) {
            // Each level is compared with the next finer one, so a step that fails to reduce the
            // triangles is caught even if the last level is still coarser than the first. Equal
            // bounds keep the silhouette's extent and the culling unchanged when the level
            // switches.
            const MeshData& fine = PrimitiveMesh(type, lod - 1);
            const MeshData& coarse = PrimitiveMesh(type, lod);
            EXPECT_LT(coarse.indices.size(), fine.indices.size());
            EXPECT_NEAR((coarse.boundsMax - fine.boundsMax).magnitude(), 0.0f, 1e-5f);
            EXPECT_NEAR((coarse.boundsMin - fine.boundsMin).magnitude(), 0.0f, 1e-5f);
            // Every triangle has area: none is wasted on a pole.
            for (size_t i = 0; i + 2 < coarse.indices.size(); i += 3) {
                const Vector3& a = coarse.positions[coarse.indices[i]];
                // The length of this cross product is twice the triangle's area, so it is zero
                // when two corners coincide or all three lie on a line.
                const Vector3 n = Vector3::Cross(coarse.positions[coarse.indices[i + 1]] - a, coarse.positions[coarse.indices[i + 2]] - a);
                ASSERT_GT(n.magnitude(), 1e-6f) << "triangle " << i / 3;
            }
        }
    }
    EXPECT_EQ(PrimitiveMesh(PrimitiveType::Box, 2).indices, PrimitiveMesh(PrimitiveType::Box, 0).indices);
    // Out-of-range levels clamp rather than read past the table.
    EXPECT_EQ(&PrimitiveMesh(PrimitiveType::Sphere, 99), &PrimitiveMesh(PrimitiveType::Sphere, kLodCount - 1));
    // Comparing addresses shows that the clamped level returns the very same mesh and not an equal
    // copy.
    EXPECT_EQ(&PrimitiveMesh(PrimitiveType::Sphere, -1), &PrimitiveMesh(PrimitiveType::Sphere, 0));
    EXPECT_EQ(PrimitiveLod(500.0f), 0);
    EXPECT_EQ(PrimitiveLod(30.0f), 1);
    EXPECT_EQ(PrimitiveLod(3.0f), 2);
    // NaN fails every ordered comparison, so the level it ends at has to be fixed: the coarsest.
    EXPECT_EQ(PrimitiveLod(std::nanf("")), kLodCount - 1);
}

TEST_F(RenderData, ViewCarriesLightsSkyFogAndPasses) {
    Camera& cam = MakeCamera();
    Entity& sun = engine.scene().CreateEntity("Sun");
    // A pitch of 90 degrees turns the forward direction straight down, which is the sun direction
    // expected below.
    sun.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    sun.Add<Light>(LightType::Directional, Color::yellow(), 1.2f);
    // A second directional light, much weaker than the first; the view has one sun and must report
    // the 1.2 light.
    engine.scene().CreateEntity("Dim").Add<Light>(LightType::Directional, Color::white(), 0.2f);
    // The lamps stand at z = 0, 10, up to 50, enough to fill the view's limit. The one at the
    // camera must come first.
    for (int i = 0; i < 6; ++i) {
        Entity& p = engine.scene().CreateEntity("Lamp");
        p.transform().SetPosition({0.0f, 0.0f, static_cast<float>(i * 10)});
        p.Add<Light>(LightType::Point).range = 5.0f;
    }
    RenderSettings& settings = RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Color::gray();
    // The material's main colour becomes the top of the sky, and the horizon has a named colour of
    // its own.
    auto night = Material::Create(Color::black(), std::string(Shaders::Sky));
    night->SetColor("_SkyHorizon", Color::blue());
    settings.skybox = night;
    Gather(cam);
    ASSERT_TRUE(view.hasSun);
    EXPECT_EQ(view.sun.color, Color::yellow());
    EXPECT_LT(Vector3::Distance(view.sun.direction, Vector3::down()), 1e-4f);
    ASSERT_EQ(view.pointLights.size(), static_cast<size_t>(RenderView::kMaxPointLights));
    EXPECT_FLOAT_EQ(view.pointLights[0].position.z, 0.0f);
    EXPECT_TRUE(view.fog);
    EXPECT_EQ(view.fogColor, Color::gray());
    EXPECT_EQ(view.skyTop, Color::black());
    EXPECT_EQ(view.skyHorizon, Color::blue());
    EXPECT_FALSE(view.bloom);

    Bloom& bloom = cam.entity().Add<Bloom>();
    auto contour = Material::Create(Color::white(), std::string(Shaders::Contour));
    cam.AddImagePass(contour);
    // Adding the same material twice must still give one pass; otherwise the effect would be
    // applied twice.
    cam.AddImagePass(contour);
    Gather(cam);
    EXPECT_TRUE(view.bloom);
    ASSERT_EQ(view.imagePasses.size(), 1u);
    EXPECT_EQ(view.imagePasses[0].material, contour.get());
    // The bloom component is only disabled, not removed, and the view was filled before, so the
    // next gather has to reset both the flag and the pass list.
    bloom.SetEnabled(false);
    cam.RemoveImagePass(*contour);
    Gather(cam);
    EXPECT_FALSE(view.bloom);
    EXPECT_TRUE(view.imagePasses.empty());
}

TEST_F(RenderData, SettingsStartFreshInADifferentScene) {
    engine.sceneRegistry().Register("One", 0, [](Scene&) {});
    engine.sceneRegistry().Register("Two", 1, [](Scene&) {});
    ASSERT_TRUE(engine.LoadNow("One"));
    const bool defaultFog = RenderSettings::Current().fog;
    // Inverting the default makes the value differ from it whichever way it is set, so the check
    // after the second load cannot pass by chance.
    RenderSettings::Current().fog = !defaultFog;
    RenderSettings::Current().fogColor = Color::red();
    ASSERT_TRUE(engine.LoadNow("Two"));
    EXPECT_EQ(RenderSettings::Current().fog, defaultFog);
    EXPECT_NE(RenderSettings::Current().fogColor, Color::red());
}

TEST_F(RenderData, SpeedLinesAndFlaresFollowTheirEntities) {
    Camera& cam = MakeCamera();
    Entity& fx = engine.scene().CreateEntity("SpeedLines");
    SpeedLines& lines = fx.Add<SpeedLines>();
    EXPECT_FLOAT_EQ(Gather(cam).speedLines, 0.0f);
    lines.speed = 0.5f;
    fx.transform().SetForward(Vector3::back());  // moving forward: the effect faces back
    Gather(cam);
    EXPECT_FLOAT_EQ(view.speedLines, 0.5f);
    // The effect faces back, so the motion is along the camera's own axis and the lines converge
    // on the middle of the viewport.
    EXPECT_NEAR(view.speedLinesFocus.x, 0.5f, 1e-4f);
    EXPECT_NEAR(view.speedLinesFocus.y, 0.5f, 1e-4f);
    fx.SetActive(false);
    EXPECT_FLOAT_EQ(Gather(cam).speedLines, 0.0f);

    Entity& scope = engine.scene().CreateEntity("Scope");
    scope.transform().SetPosition({0.0f, 0.0f, 10.0f});
    LensFlare& flare = scope.Add<LensFlare>();
    flare.brightness = 0.4f;
    ASSERT_EQ(Gather(cam).flares.size(), 1u);
    EXPECT_NEAR(view.flares[0].viewport.x, 0.5f, 1e-4f);
    scope.transform().SetPosition({0.0f, 0.0f, -10.0f});
    EXPECT_TRUE(Gather(cam).flares.empty());
    // Moved in front again first, so that only the zero brightness can be what removes the flare.
    scope.transform().SetPosition({0.0f, 0.0f, 10.0f});
    flare.brightness = 0.0f;
    EXPECT_TRUE(Gather(cam).flares.empty());
}

TEST_F(RenderData, RenderResolutionResolvesAgainstTheWindow) {
    // A fixed size of 0 x 0 means none is set, so the window counts: 1280 x 720 at scale 0.5 gives
    // 640 x 360.
    struct Case {
        int fixedW, fixedH;
        float scale;
        RenderResolution::Size expected;
    } cases[] = {
        {0, 0, 1.0f, {1280, 720}},
        {320, 180, 1.0f, {320, 180}},    // a quarter, as "Low" asks
        {4000, 3000, 1.0f, {1280, 720}}, // never beyond the window
        {0, 0, 0.5f, {640, 360}},
        {0, 0, -2.0f, {1280, 720}},      // refused
    };
    for (const Case& c : cases) {
        // Cleared for each case because the state is static. A refused scale leaves the earlier
        // one in place, so without this the -2 case would still see 0.5 and give 640 x 360.
        RenderResolution::Clear();
        RenderResolution::SetSize(c.fixedW, c.fixedH);
        RenderResolution::SetScale(c.scale);
        EXPECT_EQ(RenderResolution::Resolve(1280, 720), c.expected) << c.fixedW << "x" << c.fixedH << " " << c.scale;
    }
}

TEST(Particles, EmitMoveAgeAndDie) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("Fx");
    ParticleSystem& ps = e.Add<ParticleSystem>(8);
    ps.playOnAwake = false;
    // With no emission rate, the explicit Emit calls account for the particles counted here.
    ps.emissionRate = 0.0f;
    ps.startSpeed = 2.0f;
    ps.coneAngle = 0.0f;
    ps.startLifetime = 0.5f;
    ps.gravityModifier = 1.0f;
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
    ps.Simulate(0.1f);
    const Particle& p = ps.particles()[0];
    // A cone angle of 0 sends particles straight along forward: 2 x 0.1 = 0.2.
    EXPECT_NEAR(p.position.z, 0.2f, 1e-4f);
    EXPECT_LT(p.position.y, 0.0f);
    // 3 + 7 = 10 is two more than the pool of 8, which leaves one old particle and seven new ones.
    ps.Emit(7);  // beyond the pool: the two oldest make room
    EXPECT_EQ(ps.particleCount(), 8);
    // The old particle is now 0.1 + 0.45 = 0.55 s old, the new ones 0.45 s. Another 0.1 s takes
    // those past 0.5 s too.
    ps.Simulate(0.45f);
    EXPECT_EQ(ps.particleCount(), 7);  // the one first particle left outlived its 0.5 s
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(Particles, PlayEmitsAtRateUntilDurationAndStopLetsThemFade) {
    Engine engine;
    engine.scene().BeginBatch();  // as a scene build: fields are set before the first enable
    Entity& e = engine.scene().CreateEntity("Fx");
    ParticleSystem& ps = e.Add<ParticleSystem>(64);
    ps.playOnAwake = false;
    ps.emissionRate = 20.0f;
    ps.duration = 0.5f;
    ps.startLifetime = 5.0f;
    engine.scene().EndBatch();
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    // One second is simulated, but emission ends after the 0.5 s duration: 20 x 0.5 = 10
    // particles, which live 5 s and so are all still there.
    for (int i = 0; i < 60; ++i) ps.Simulate(kFrame);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // its particles are still alive

    ps.loop = true;
    ps.Play();
    // Stop follows Play with no step between them, so nothing new is emitted. The old particles
    // are at most 1.5 s old and must all remain.
    ps.Stop();
    for (int i = 0; i < 30; ++i) ps.Simulate(kFrame);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(Particles, PlayOnAwakePlaysEachTimeTheObjectIsActivated) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("Fx");
    ParticleSystem& ps = e.Add<ParticleSystem>();
    ps.burstCount = 5;
    ps.emissionRate = 0.0f;
    EXPECT_TRUE(ps.isPlaying());
    e.SetActive(false);
    // Emptied while inactive, so the five particles counted afterwards can only come from the
    // burst on reactivation.
    ps.Clear();
    e.SetActive(true);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST(Trails, PointsFollowTheEntityAndExpire) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("Bullet");
    TrailRenderer& trail = e.Add<TrailRenderer>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.5f;
    // Points 1 m apart exceed the 0.5 m minimum, so each frame adds one. The oldest is about 0.05
    // s old at the end, within the 0.1 s limit.
    for (int i = 0; i < 4; ++i) {
        e.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        engine.Frame(kFrame);
    }
    EXPECT_EQ(trail.pointCount(), 4);
    EXPECT_FLOAT_EQ(trail.Point(3).x, 3.0f);
    e.transform().SetPosition({3.2f, 0.0f, 0.0f});  // closer than the minimum distance
    engine.Frame(kFrame);
    EXPECT_EQ(trail.pointCount(), 4);
    // Ten more frames are 0.17 s, longer than the trail time, so even the newest point is past its
    // age and is kept all the same.
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    EXPECT_EQ(trail.pointCount(), 1);  // a resting trail keeps only its newest point, which draws nothing
}

}  // namespace
}  // namespace vl
