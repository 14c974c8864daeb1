// How pickups look as the player comes on them in the Range: the post over each finds it from afar
// and is gone up close, where the pickup itself is in plain view.
#include <gtest/gtest.h>

#include "content/PickupTemplates.h"
#include "economy/ShopFixture.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "world/AmmoBox.h"
#include "world/BeaconFade.h"

namespace vl::testing {
namespace {

class PickupLook : public ShopTest {
protected:
    // The post of a fresh pickup of that kind, `metres` ahead of the camera along the ground.
    const MeshRenderer& PostAt(const char* kind, float metres) {
        const Transform& eye = Camera::Main()->transform();
        Vector3 ahead = eye.forward();
        ahead.y = 0.0f;
        const Vector3 at = eye.position() + ahead.normalized() * metres - Vector3(0.0f, 1.6f, 0.0f);
        Entity* e = Spawn(kind, at);
        EXPECT_NE(e, nullptr);
        AmmoBox& box = *e->Get<AmmoBox>();
        box.Spawned = true;
        box.Spawn();
        std::vector<BeaconFade*> fades;
        e->GetAllInChildren<BeaconFade>(fades, false);
        EXPECT_EQ(fades.size(), 1u) << kind << ": one post for the shown graphic";
        return *fades.front()->beacon;
    }
};

TEST_F(PickupLook, APostShowsAtTwentyMetresAndIsGoneWithinAFewMetres) {
    Play();
    for (const char* kind : {content::kMoneyBundleTemplate, content::kGoldPileTemplate, content::kAmmoBoxTemplate}) {
        SCOPED_TRACE(kind);
        const MeshRenderer& far = PostAt(kind, 20.0f);
        const MeshRenderer& mid = PostAt(kind, 8.0f);
        const MeshRenderer& near = PostAt(kind, 2.0f);
        Run(2);
        EXPECT_TRUE(far.enabled());
        EXPECT_NEAR(far.color().a, 0.35f, 0.01f);
        EXPECT_TRUE(mid.enabled());
        EXPECT_GT(mid.color().a, 0.05f);
        EXPECT_LT(mid.color().a, 0.3f);
        EXPECT_FALSE(near.enabled()) << "the post stands in the player's face";
    }
}

}  // namespace
}  // namespace vl::testing
