// The open world as a player meets it: the city built from its level file, the route from the respawn
// point to the highest roof run with the kept input script, and the probes the director drops on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/EmbeddedLevels.h"
#include "content/OpenWorldScene.h"
#include "flow/FlowFixture.h"
#include "flow/LevelFormat.h"
#include "flow/Levelmanager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/combat/NewPlayer.h"
#include "player/movement/ParkourPlayer.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "support/MoveLog.h"
#include "world/SpawnManager.h"

namespace vl::testing {
namespace {

const Vector3 kRespawn{133.5f, -4.6f, 74.5f};

class OpenWorld : public EngineTest {
protected:
    OpenWorld() {
        Physics::ResetSettings();
        content::RegisterAll(engine);
    }
    void Load() {
        ASSERT_TRUE(engine.LoadNow(content::kOpenWorldSceneIndex));
        player = Scene::Current().FindEntity("Player");
        ASSERT_NE(player, nullptr);
        c = player->Get<RigidbodyFirstPersonController>();
        ASSERT_NE(c, nullptr);
    }
    // The top of a box piece's collider in the world.
    static float TopOf(const Entity& e) { return e.transform().position().y + e.transform().localScale().y * 0.5f; }

    Entity* player = nullptr;
    RigidbodyFirstPersonController* c = nullptr;
};

TEST_F(OpenWorld, TheCityIsReadWithoutAProblemAndThePlayerStartsAtTheRespawnPoint) {
    const level::Document city = level::Parse(content::LevelFileText(content::kCityLevelFile));
    EXPECT_TRUE(city.problems.empty()) << city.problems.Lines().front();
    EXPECT_LT(city.pieces.size(), level::kMaxPieces);
    LogCapture log;
    Load();
    Run(2);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warn) << line.text;
    EXPECT_LT((player->transform().position() - kRespawn).magnitude(), 0.05f);
    // A death puts the player back at the same point, not at a level start.
    const NewPlayer* vitals = player->GetInChildren<NewPlayer>(true);
    ASSERT_NE(vitals, nullptr);
    EXPECT_FALSE(vitals->RespawnAtStart);
    EXPECT_LT((vitals->RespawnPoint - kRespawn).magnitude(), 1e-4f);
}

// The director's probes: rays down from 100 m, 150 m long, anywhere in the map. Every one must land on
// something, and through a building each floor and the roof must read as the building's.
TEST_F(OpenWorld, ProbesLandEverywhereInTheMapAndBuildingsAnswerToBld) {
    Load();
    Run(1);
    int probes = 0, misses = 0, inBuildings = 0;
    std::vector<Hit> hits;
    for (float x = 1.0f; x < 304.4f; x += 7.3f) {
        for (float z = -295.0f; z < 116.1f; z += 7.9f) {
            ++probes;
            hits.clear();
            Physics::RaycastAll({x, 100.0f, z}, Vector3::down(), hits, 150.0f);
            if (hits.empty()) ++misses;
            const bool bld = std::any_of(hits.begin(), hits.end(), [](const Hit& h) {
                return h.collider != nullptr && h.collider->entity().name().find("Bld") != std::string::npos;
            });
            if (bld) ++inBuildings;
        }
    }
    EXPECT_EQ(misses, 0) << "of " << probes;
    // A city, not a car park: a good share of the map is under roofs.
    EXPECT_GT(inBuildings, probes / 5) << "of " << probes;

    // Through a building with rooms: its roof and the floor inside are both hit, both named "Bld".
    hits.clear();
    Physics::RaycastAll({134.0f, 100.0f, 36.0f}, Vector3::down(), hits, 150.0f);
    int bldHits = 0;
    for (const Hit& h : hits)
        if (h.collider != nullptr && h.collider->entity().name().find("Bld") != std::string::npos) ++bldHits;
    EXPECT_GE(bldHits, 2);
}

TEST_F(OpenWorld, TheRouteRunsFromTheRespawnPointToTheHighestRoof) {
    Load();
    // The way up, not a fight: no director fills the city.
    if (SpawnManager* director = Scene::Current().FindComponent<SpawnManager>())
        Scene::Current().DestroyNow(director->entity());
    const Entity* top = Scene::Current().FindEntity(content::kRouteTopName);
    ASSERT_NE(top, nullptr);
    const float topY = TopOf(*top);
    // It is the highest roof of the city.
    std::vector<BoxCollider*> boxes;
    Scene::Current().FindComponents(boxes);
    int roofs = 0;
    for (const BoxCollider* box : boxes) {
        const Entity& e = box->entity();
        if (e.name().find("Roof") == std::string::npos) continue;
        ++roofs;
        EXPECT_LE(TopOf(e), topY + 1e-3f) << e.name();
    }
    EXPECT_GT(roofs, 20);

    InputScriptResult loaded =
        InputScript::LoadFile(std::string(std::getenv("VL_SOURCE_DIR")) + "/src/content/world/city-route.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_LT((player->transform().position() - kRespawn).magnitude(), 0.05f) << "the run starts where a player respawns";
    const ScriptedInputSource input(std::move(loaded.script));
    ParkourPlayer& p = *player->GetInChildren<ParkourPlayer>(true);
    const BezierSpline* jumpPadSpline = p.JumppadSpline.Get();
    test::MoveLog moves({
        {"vault", [&] { return c->IsVaulting; }},
        {"climb", [&] { return c->IsClimbing; }},
        {"jump pad", [&] { return p.isparkour && p.currentspline.Get() == jumpPadSpline; }},
        {"monkey bars", [&] { return c->IsMonkeyBarring; }},
        {"side bar", [&] { return p.isparkour && (p.isrightbar || p.isleftbar); }},
        {"ladder", [&] { return c->IsLaddering; }},
        {"zipline", [&] { return c->IsZiplining; }},
    });
    const Vector3 t = top->transform().position();
    const Vector3 half = top->transform().localScale() * 0.5f;
    const auto onTop = [&] {
        const Vector3 at = player->transform().position();
        return std::abs(at.x - t.x) < half.x && std::abs(at.z - t.z) < half.z && std::abs(at.y - (topY + 1.1f)) < 0.2f &&
               !c->IsParkour;
    };
    int frame = 0;
    for (; frame < 3000 && !onTop(); ++frame) {
        Run(1);
        moves.Sample();
    }
    const std::string trace = moves.Trace();
    EXPECT_TRUE(moves.WentInOrder()) << "moves: " << trace;
    EXPECT_EQ(std::count(moves.seen().begin(), moves.seen().end(), "ladder"), 2) << trace;
    const Vector3 at = player->transform().position();
    EXPECT_TRUE(onTop()) << "ended at " << at.x << ", " << at.y << ", " << at.z << " after " << frame << " frames; moves: "
                         << trace;
    // Standing there, not passing through.
    Run(30);
    EXPECT_TRUE(onTop()) << player->transform().position().y;
}

}  // namespace
}  // namespace vl::testing
