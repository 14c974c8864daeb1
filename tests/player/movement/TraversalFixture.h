// Traversal scenes: the real player and traversal templates on a floor, scripted input through the loop.
#pragma once

#include "MovementFixture.h"
#include "content/TraversalTemplates.h"
#include "platform/core/BezierSpline.h"
#include "platform/core/Template.h"
#include "player/movement/Rolling.h"

namespace vl::testing {

class TraversalTest : public MovementTest {
protected:
    ParkourPlayer& parkour() const { return *player->GetInChildren<ParkourPlayer>(true); }
    Rolling& rolling() const { return *player->Get<Rolling>(); }
    Entity& Place(const char* templateName, const Vector3& at, float yaw = 0.0f) {
        Entity* e = Spawn(templateName, at, Quaternion::Euler(0.0f, yaw, 0.0f));
        EXPECT_NE(e, nullptr) << templateName;
        return *e;
    }
    Vector3 position() const { return player->transform().position(); }
    // Runs until `done` holds or `limit` frames pass; returns the frames run.
    template <class Pred>
    int RunUntil(Pred done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Run(1);
        }
        return limit;
    }
    // A player on a floor runs into a low obstacle 0.8 m ahead until the vault starts.
    void StartLowVault() {
        Floor();
        SpawnPlayer();
        Run(5);
        Place(content::kVaultLowTemplate, {0.0f, 0.0f, 0.8f});
        Run(2);
        Axis("Vertical", 1.0f);
        RunUntil([&] { return parkour().Vaulting; }, 10);
    }
};

}  // namespace vl::testing
