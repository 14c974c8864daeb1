// The open world by day and by night, as the frame the renderer is handed shows it: sky, fog, sun and
// moon, the street lamps, the lit windows, the flashlight, the two ambience loops and the flip's tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "content/CityPieces.h"
#include "content/Content.h"
#include "content/OpenWorldScene.h"
#include "flow/FlowFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"
#include "platform/ui/Image.h"
#include "world/DayNightLook.h"
#include "world/SpawnManager.h"

namespace vl::testing {
namespace {

// The constructor loads the scene and looks up what the tests need. GoogleTest's ASSERT macros
// can't be used in a constructor, so a failed lookup leaves a null pointer here, and the tests
// assert on the pointers before they use them.
class OpenWorldLook : public EngineTest {
protected:
    OpenWorldLook() {
        // The settings are static and could carry over from an earlier test, so they are reset
        // before registration sets up the layer matrix.
        Physics::ResetSettings();
        content::RegisterAll(engine);
        EXPECT_TRUE(engine.LoadNow(content::kOpenWorldSceneIndex));
        Entity* holder = Scene::Current().FindEntity(content::kDayNightLookName);
        look = holder != nullptr ? holder->Get<DayNightLook>() : nullptr;
        Entity* player = Scene::Current().FindEntity("Player");
        camera = player != nullptr ? player->GetInChildren<Camera>(true) : nullptr;
    }
    // Refills the one shared member and returns a reference to it, so the next call overwrites
    // what the last one gave. A test that compares two frames has to copy the result.
    RenderView& View() {
        CollectRenderView(Scene::Current(), *camera, view);
        return view;
    }
    // Gives the weakest emission among the tagged entities, so a single dark lamp fails a night
    // check: 2, 0 and 2 give 0, which is not above 1. When nothing carries the tag the result is
    // -1, which fails the day check for 0 as well as the night check.
    static float Glow(std::string_view tag) {
        std::vector<Entity*> tagged;
        Scene::Current().FindEntitiesWithTag(tag, tagged);
        float least = 1e9f;
        for (const Entity* e : tagged)
            if (const MeshRenderer* r = e->Get<MeshRenderer>()) least = std::min(least, r->drawnMaterial().emission());
        return tagged.empty() ? -1.0f : least;
    }

    DayNightLook* look = nullptr;
    Camera* camera = nullptr;
    RenderView view;
};

TEST_F(OpenWorldLook, DayAndNightDifferInSkyFogLightsAndGlow) {
    ASSERT_NE(look, nullptr);
    ASSERT_NE(camera, nullptr);
    Run(1);
    ASSERT_TRUE(look->isDay);

    // A copy, not a reference: the night call to View() refills the shared member, and the day's
    // fog density is still read after that.
    const RenderView day = View();
    const Color daySky = day.skyTop;
    const Color dayFog = day.fogColor;
    const float dayAmbient = day.ambient.r + day.ambient.g + day.ambient.b;
    const float sun = day.sun.intensity;
    EXPECT_TRUE(day.hasSun);
    EXPECT_TRUE(day.pointLights.empty()) << "lamps and flashlight are off by day";
    EXPECT_EQ(Glow(content::kLampHeadTag), 0.0f);
    EXPECT_EQ(Glow(content::kLitWindowTag), 0.0f);

    look->SetDay(false);
    Run(1);
    const RenderView night = View();
    // Brightness is the plain sum of the channels. A day sky of (0.4, 0.6, 1.0) sums to 2, so the
    // night sky has to stay below 0.5.
    EXPECT_LT(night.skyTop.r + night.skyTop.g + night.skyTop.b, (daySky.r + daySky.g + daySky.b) * 0.25f);
    EXPECT_LT(night.fogColor.b, dayFog.b);
    EXPECT_GT(night.fogDensity, day.fogDensity);
    EXPECT_LT(night.ambient.r + night.ambient.g + night.ambient.b, dayAmbient * 0.5f);
    EXPECT_TRUE(night.hasSun) << "the moon stands in";
    EXPECT_LT(night.sun.intensity, sun * 0.5f);
    // The flashlight is the nearest light, so it is always among those drawn; lamps fill the rest.
    ASSERT_FALSE(night.pointLights.empty());
    EXPECT_LT((night.pointLights.front().position - camera->transform().position()).magnitude(), 2.0f);
    EXPECT_GT(Glow(content::kLampHeadTag), 1.0f);
    EXPECT_GT(Glow(content::kLitWindowTag), 1.0f);

    // Back to day: everything as it was.
    look->SetDay(true);
    Run(1);
    const RenderView again = View();
    // These floats are compared exactly, so switching back has to restore the day's own values and
    // not merely come close to them.
    EXPECT_EQ(again.skyTop.b, daySky.b);
    EXPECT_EQ(again.fogColor.b, dayFog.b);
    EXPECT_TRUE(again.pointLights.empty());
    EXPECT_EQ(again.sun.intensity, sun);
    EXPECT_EQ(Glow(content::kLitWindowTag), 0.0f);
}

// The director's switches carry the whole look with them, not only its own sky, fog and lights.
TEST_F(OpenWorldLook, TheDirectorsSwitchesTurnTheWholeLook) {
    ASSERT_NE(look, nullptr);
    Run(1);
    SpawnManager* director = Scene::Current().FindComponent<SpawnManager>();
    ASSERT_NE(director, nullptr);
    // The switch goes through the director alone; that isDay, the sky, the fog and the flashlight
    // follow shows the look is driven from there.
    director->SwitchNight();
    Run(1);
    EXPECT_FALSE(look->isDay);
    EXPECT_EQ(RenderSettings::Current().skybox, look->NightMaterial);
    EXPECT_EQ(RenderSettings::Current().fogDensity, look->fogDensityNight);
    ASSERT_TRUE(look->flashLight);
    EXPECT_TRUE(look->flashLight->activeInHierarchy());
    EXPECT_GT(Glow(content::kLampHeadTag), 1.0f);
    EXPECT_FALSE(View().pointLights.empty());
    director->SwitchMorning();
    Run(1);
    EXPECT_TRUE(look->isDay);
    EXPECT_EQ(RenderSettings::Current().skybox, look->DayMaterial);
    EXPECT_FALSE(look->flashLight->activeInHierarchy());
    EXPECT_TRUE(View().pointLights.empty());
}

TEST_F(OpenWorldLook, BothAmbienceLoopsRunAndOnlyThePhasesOneIsHeard) {
    ASSERT_NE(look, nullptr);
    RunSeconds(2.0f);  // past the director's fade-in
    AudioSource* morning = look->morningambience.Get();
    AudioSource* night = look->nightambience.Get();
    ASSERT_NE(morning, nullptr);
    ASSERT_NE(night, nullptr);
    EXPECT_TRUE(morning->isPlaying());
    EXPECT_TRUE(night->isPlaying());
    EXPECT_TRUE(morning->loop());
    EXPECT_TRUE(night->loop());
    // Both volumes are checked at the exact ends of their range, so the fade must be over by now.
    // The silent loop is turned down to 0 and keeps playing; it is not stopped.
    EXPECT_EQ(morning->volume(), 1.0f);
    EXPECT_EQ(night->volume(), 0.0f);
    // Still running well past one loop's length.
    RunSeconds(20.0f);
    EXPECT_TRUE(morning->isPlaying());
    EXPECT_TRUE(night->isPlaying());
}

TEST_F(OpenWorldLook, TheFlipsTintRisesAndClearsAgain) {
    ASSERT_NE(look, nullptr);
    Animator* overlay = look->MorningNightOverlay.Get();
    ASSERT_NE(overlay, nullptr);
    Run(1);
    Entity* tint = Scene::Current().FindEntity("MorningNightCanvas/MorningNightOverlay/Night");
    ASSERT_NE(tint, nullptr);
    // A reference, so each later read of the colour sees what the animator has written since.
    const Image& image = *tint->Get<Image>();
    EXPECT_EQ(image.color.a, 0.0f);
    // Starts the state on the overlay itself, so the tint is checked without flipping the day. It
    // must be well visible after 1 second and all but gone after 3.5.
    overlay->Play(DayNightLook::kNightState, 0, 0.0f);
    RunSeconds(1.0f);
    EXPECT_GT(image.color.a, 0.3f);
    EXPECT_LT(image.color.r + image.color.g, image.color.b) << "a blue tint";
    RunSeconds(2.5f);
    EXPECT_LT(image.color.a, 0.02f);
}

}  // namespace
}  // namespace vl::testing
