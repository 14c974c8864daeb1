// The Comfort screen: it shows the stored choices and stores each change the moment a slider moves.
#include "FlowFixture.h"
#include "content/ComfortScreen.h"
#include "content/SceneBuilding.h"
#include "flow/ComfortOptions.h"
#include "player/movement/ComfortSettings.h"

namespace vl::testing {
namespace {

// The store and the engine are fresh for each test, so a choice that a test has not written itself
// can only show its default.
class ComfortOptionsTest : public EngineTest {
protected:
    // Stored choices have to be written before this call, because the frame it runs is the last
    // thing to happen before the widgets are read.
    ComfortOptions& Open() {
        Entity& canvas = content::AddCanvas(engine.scene(), "Menu", 0);
        Entity& screen = content::BuildComfortScreen(engine.scene(), canvas);
        screen.SetActive(true);
        Run(1);
        return *screen.Get<ComfortOptions>();
    }
};

TEST_F(ComfortOptionsTest, ShowsTheStoredChoicesAndTheDefaultsForTheRest) {
    ComfortSettings::StorePercent(ComfortSettings::kHeadBobKey, 0);
    ComfortSettings::StoreBaseFov(95);
    ComfortOptions& o = Open();
    EXPECT_FLOAT_EQ(o.HeadBob->value, 0.0f);
    EXPECT_EQ(o.HeadBobValue->text, "0 %");
    // Shake was never stored, so its slider stands at the default of 100.
    EXPECT_FLOAT_EQ(o.Shake->value, 100.0f);
    EXPECT_FLOAT_EQ(o.BaseFov->value, 95.0f);
    EXPECT_EQ(o.BaseFovValue->text, "95 deg");
}

TEST_F(ComfortOptionsTest, EachSliderStoresItsValueAtOnceWithinItsRange) {
    ComfortOptions& o = Open();
    struct Case {
        // A pointer to member lets one table name a different slider in each row; the loop binds
        // it to the open screen.
        Ref<Slider> ComfortOptions::*slider;
        const char* key;
        float moved;
        int stored;
    };
    // 30.4 is stored as the whole number 30, while -20 and 20 lie below their ranges and are
    // stored as the lower ends, 0 and 60.
    const Case cases[] = {{&ComfortOptions::Shake, ComfortSettings::kShakeKey, 30.4f, 30},
                          {&ComfortOptions::Tilt, ComfortSettings::kTiltKey, 0.0f, 0},
                          {&ComfortOptions::FovKick, ComfortSettings::kFovKickKey, -20.0f, 0},
                          {&ComfortOptions::HeadBob, ComfortSettings::kHeadBobKey, 55.0f, 55},
                          {&ComfortOptions::BaseFov, ComfortSettings::kBaseFovKey, 20.0f, 60}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        (o.*k.slider)->SetValue(k.moved);
        // The fallback of -1 tells a key that was never written from a stored 0, which two of the
        // rows expect.
        EXPECT_EQ(Prefs::GetInt(k.key, -1), k.stored);  // no frame needed: written as it changes
    }
    EXPECT_EQ(o.ShakeValue->text, "30 %");
}

}  // namespace
}  // namespace vl::testing
