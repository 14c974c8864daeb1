#include "content/CourseRoute.h"

#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "content/TraversalTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"

namespace vl::content {

namespace {

// Heights are floor tops (m). The route climbs high so the last drop is long enough to be fast: in the
// air the drag holds a fall near 20 m/s, and it takes some 30 m to pass 15 m/s.
constexpr float kLedgeTop = kLedgeHeight;
constexpr float kDeckA = kLedgeTop + kRouteLadderHeight;  // the ladder's top, with the jump pad
constexpr float kDeckB = kDeckA + 1.5f;                    // where the jump pad's arc lands
constexpr float kZiplineYaw = 13.0f;                       // the rope bears right, over the course's wall
constexpr float kDeckC = kDeckB - kZiplineDrop - 3.0f;     // below the rope's end: the rider flies on
constexpr float kLanding = kDeckC - 33.0f;
constexpr float kFieldX = 10.5f;  // centre of the field right of the course, past its wall

const Color kDeck{0.5f, 0.52f, 0.6f, 1.0f};
const Color kWallColor{0.7f, 0.5f, 0.35f, 1.0f};
const Color kBarColor{0.9f, 0.8f, 0.2f, 1.0f};

// A deck from z0 to z1 with its top at `top`.
void Deck(Scene& scene, const char* name, float x, float width, float top, float z0, float z1) {
    AddBlock(scene, name, {x, top - 0.25f, (z0 + z1) * 0.5f}, {width, 0.5f, z1 - z0}, kDeck, "Wall");
}

void Place(const char* name, const char* templateName, const Vector3& at, float yaw = 0.0f) {
    if (Entity* e = Spawn(templateName, at, Quaternion::Euler(0.0f, yaw, 0.0f))) e->SetName(name);
}

// The ladder template stretched to the tower's height: its rungs and the wall behind them.
void TallLadder(const Vector3& at) {
    Entity* ladder = Spawn(kLadderTemplate, at);
    if (ladder == nullptr) return;
    ladder->SetName("RouteLadder");
    for (const char* part : {"Rungs", "LadderWall"}) {
        if (Transform* t = ladder->transform().Find(part)) {
            Vector3 p = t->localPosition();
            Vector3 s = t->localScale();
            p.y = kRouteLadderHeight * 0.5f;
            s.y = kRouteLadderHeight;
            t->SetLocalPosition(p);
            t->SetLocalScale(s);
        }
    }
}

}  // namespace

void AddCourseRoute(Scene& scene) {
    Place("RouteVault", kVaultLowTemplate, {kRouteX, 0.0f, 10.0f});
    Place("RouteLedge", kClimbLedgeTemplate, {kRouteX, 0.0f, 18.0f});
    TallLadder({kRouteX, kLedgeTop, 22.5f});
    Deck(scene, "RouteDeckA", kRouteX, 4.0f, kDeckA, 24.6f, 34.0f);
    Place("RouteJumpPad", kJumpPadTemplate, {kRouteX, kDeckA - 0.1f, 28.0f});  // flush with the deck
    Deck(scene, "RouteDeckB", kRouteX, 6.0f, kDeckB, 34.0f, 77.0f);
    Place("RouteSideBar", kSideBarTemplate, {kRouteX + 1.0f, kDeckB, 46.0f});
    // The bar's swing leaves the runner heading a little left; the rig and the rope sit on that line.
    constexpr float kAfterBarX = kRouteX - 0.7f;
    Place("RouteMonkeyBars", kMonkeyBarsTemplate, {kAfterBarX, kDeckB, 56.0f});
    Place("RouteZipline", kZiplineTemplate, {kAfterBarX, kDeckB + 1.0f, 75.0f}, kZiplineYaw);

    // The field right of the course: a deck under the rope's end with a wall to run along on its right,
    // a low bar to slide under, then its end and the drop.
    Deck(scene, "RouteDeckC", kFieldX, 9.0f, kDeckC, 95.0f, 162.0f);
    AddBlock(scene, "RouteRunWall", {kFieldX + 1.0f, kDeckC + 3.0f, 120.0f}, {1.0f, 6.0f, 40.0f}, kWallColor,
             "Wall");
    AddBlock(scene, "RouteLowBar", {kFieldX, kDeckC + 1.15f, 153.5f}, {9.0f, 0.3f, 3.0f}, kBarColor, "Wall");
    Deck(scene, "RouteLanding", kFieldX, 10.0f, kLanding, 160.0f, 220.0f);
    AddFinishTrigger(scene, {kFieldX, kLanding + 1.5f, kRouteFinishZ}, {10.0f, 3.0f, 6.0f}).SetName("RouteFinish");
}

}  // namespace vl::content
