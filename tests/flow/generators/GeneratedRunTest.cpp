/*
 * Loads the generated run by seed and checks that its course can be finished, that a seed repeats
 * its layout, and that the menu passes on the right seed. The chosen seed is static state of
 * LevelGeneratorRun: it must be set before the scene is loaded, and it outlives a reload. The
 * fixture therefore clears it after each test. Layout turns the laid track into text, both for
 * comparing two loads and for explaining a failed run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/GeneratedRunScene.h"
#include "flow/FlowFixture.h"
#include "flow/LevelFinish.h"
#include "flow/LevelGeneratorNew.h"
#include "flow/LevelGeneratorRun.h"
#include "flow/Levelmanager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace vl::testing {
namespace {

class GeneratedRun : public EngineTest {
protected:
    GeneratedRun() { content::RegisterAll(engine); }
    // The seed is static, so without this it would carry over into the next test.
    ~GeneratedRun() override { LevelGeneratorRun::SetChosenSeed(std::nullopt); }

    // Template names and world positions of the track's pieces, as text.
    static std::string Layout() {
        // std::to_string writes six decimals, so equal texts mean equal to that precision. One
        // piece per line keeps a failure readable. The scene must hold a LevelGeneratorNew, since
        // the result of Find is used unchecked.
        std::string out;
        for (const Transform* t : Scene::Find<LevelGeneratorNew>()->transform().children()) {
            const Vector3 p = t->position();
            out += t->entity().templateName() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                   std::to_string(p.z) + "\n";
        }
        return out;
    }
};

TEST_F(GeneratedRun, HoldingForwardRunsTheCourseToItsFinish) {
    for (std::uint32_t seed : {1u, 77u, 123456789u}) {
        LevelGeneratorRun::SetChosenSeed(seed);
        ASSERT_TRUE(engine.LoadNow(content::kGeneratedRunSceneName));
        Run(30);
        Levelmanager* hub = Scene::Find<Levelmanager>();
        LevelFinish* finish = Scene::Find<LevelFinish>();
        // Stops the test before the pointers are used below.
        ASSERT_TRUE(hub && hub->PlayerMovement && finish);
        EXPECT_EQ(Scene::Find<LevelGeneratorNew>()->transform().childCount(), content::kGeneratedRunPieces);
        Transform& body = hub->PlayerMovement->transform();
        Input::SetVirtualAxis("Vertical", 1.0f);
        float furthest = 0.0f;
        // The cap of 3600 frames ends a run in which the player is stuck or has fallen; furthest
        // then tells where it stopped.
        for (int frame = 0; frame < 60 * 60 && !finish->playerEntered(); ++frame) {
            furthest = std::max(furthest, body.position().z);
            Run(1);
        }
        // The virtual axis keeps its value, so it is released before the next seed loads its
        // scene.
        Input::SetVirtualAxis("Vertical", 0.0f);
        EXPECT_TRUE(finish->playerEntered()) << "seed " << seed << ": furthest z " << furthest << " of "
                                             << finish->transform().position().z << "\n"
                                             << Layout();
    }
}

TEST_F(GeneratedRun, ASeedLaysTheSameCourseEveryTimeAndRestartsKeepIt) {
    LevelGeneratorRun::SetChosenSeed(4242u);
    ASSERT_TRUE(engine.LoadNow(content::kGeneratedRunSceneName));
    const std::string first = Layout();
    // Lets the run move on a little, so the second load is a restart of a scene in use. The seed
    // is not set again before it and has to persist.
    Run(10);
    ASSERT_TRUE(engine.LoadNow(content::kGeneratedRunSceneName));
    EXPECT_EQ(Layout(), first);
    LevelGeneratorRun::SetChosenSeed(4243u);
    ASSERT_TRUE(engine.LoadNow(content::kGeneratedRunSceneName));
    // Guards against a layout that ignores the seed, which would pass the check above as well.
    EXPECT_NE(Layout(), first);
}

TEST_F(GeneratedRun, TheLevelsScreenPlaysTheTypedSeedOrItsOwnProposal) {
    ASSERT_TRUE(engine.LoadNow(0));
    // The menu sits on a screen that is still closed, so the search has to include inactive
    // objects.
    LevelGeneratorRun* menu = Scene::Find<LevelGeneratorRun>(true);
    ASSERT_TRUE(menu && menu->seedField);
    EXPECT_EQ(menu->seedField->text, "");                  // nothing proposed before the screen opens
    menu->transform().parent()->entity().SetActive(true);  // the Levels screen
    Run(2);
    const auto proposed = LevelGeneratorRun::ParseSeed(menu->seedField->text);
    ASSERT_TRUE(proposed.has_value()) << menu->seedField->text;

    // The limit is nine digits: 999999999 is played and 1000000000 is refused. Signs, trailing
    // letters and a line break inside the number are refused too.
    const struct {
        const char* typed;
        bool played;  // else the proposal, with one warning
    } cases[] = {{"31337", true}, {"0", true},           {"999999999", true},
                 {"", false},     {"1000000000", false}, {"-5", false},
                 {"12ab", false}, {"4\n2", false},       {"99999999999999999999999", false}};
    for (const auto& c : cases) {
        // The typed text replaces the proposal in the field, yet a refused entry must still fall
        // back to the first proposal, even after other seeds were played.
        menu->seedField->text = c.typed;
        LogCapture log;
        menu->StartRun();
        ASSERT_TRUE(LevelGeneratorRun::ChosenSeed().has_value());
        // std::stoul is reached only for entries that should be played; on the empty text it would
        // throw.
        EXPECT_EQ(*LevelGeneratorRun::ChosenSeed(), c.played ? std::stoul(c.typed) : *proposed) << c.typed;
        // Only lines beginning with this text are counted, so other log output does not disturb
        // the check.
        const auto warnings = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& l) {
            return l.text.rfind("Generated run: seed", 0) == 0;
        });
        EXPECT_EQ(warnings, c.played ? 0 : 1) << c.typed;
    }
    // The last choice is the one the loader takes to, and the run shows it.
    RunSeconds(2.0f);
    // The last entry in the table is refused, so the run that opens must show the proposed seed.
    EXPECT_EQ(SceneManager::ActiveIndex(), content::kGeneratedRunSceneIndex);
    std::vector<Text*> texts;
    Scene::FindAll(texts);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const Text* t) { return t->text == "Seed " + std::to_string(*proposed); }));
}

}  // namespace
}  // namespace vl::testing
