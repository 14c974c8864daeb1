// Every gun in hand, fired, reloaded and run dry: the first-person arms stay where the eye can see
// them, and the eye stays in the head. A shot's shake once carried the eye half a metre off while the
// arms stayed behind, so the view showed the body's own torso instead of the hands.
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/GunTemplates.h"
#include "platform/render/CameraShake.h"
#include "player/combat/CombatFixture.h"

namespace vl::testing {
namespace {

constexpr float kReach = 1.2f;      // m from the eye to any part of the arms
constexpr float kEyeTravel = 0.2f;  // m the eye may move off its pivot

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class ArmsPose : public CombatTest {
protected:
    ArmsPose() { content::RegisterAll(engine); }

    // Fails the test at the first frame a part of the arms leaves the box in front of and below the eye.
    void CheckPose(const char* phase, int frame) {
        const Transform& eye = player->GetInChildren<Camera>(true)->transform();
        const Transform* pivot = player->transform().Find("LookRotator");
        ASSERT_NE(pivot, nullptr);
        if (eyeStays_) {
            ASSERT_LT((eye.position() - pivot->position()).magnitude(), kEyeTravel) << phase << " frame " << frame;
        }
        for (std::size_t k = 0; k < std::size(kParts); ++k) {
            const char* part = kParts[k];
            const Transform* t = player->transform().Find(part);
            ASSERT_NE(t, nullptr) << part;
            const Vector3 local = eye.InverseTransformPoint(t->position());
            const Vector3 scale = t->lossyScale();
            ASSERT_TRUE(Finite(local) && Finite(scale)) << part << " " << phase << " frame " << frame;
            ASSERT_LT(local.magnitude(), kReach) << part << " " << phase << " frame " << frame;
            ASSERT_GT(local.z, 0.05f) << part << " in front, " << phase << " frame " << frame;
            ASSERT_LT(local.y, 0.05f) << part << " below the eye, " << phase << " frame " << frame;
            if (restScales_.size() <= k) restScales_.push_back(scale);  // as built
            ASSERT_LT((scale - restScales_[k]).magnitude(), 0.01f) << part << " scale, " << phase << " frame " << frame;
        }
    }
    void Step(const char* phase, int frames) {
        for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
            Run(1);
            CheckPose(phase, i);
        }
    }

private:
    static constexpr const char* kParts[] = {"Arms/Hands/ArmL", "Arms/Hands/ArmR", "Arms/Hands/HandL",
                                             "Arms/Hands/HandR"};
    std::vector<Vector3> restScales_;

protected:
    bool eyeStays_ = true;
};

class ArmsPoseTest : public ArmsPose, public ::testing::WithParamInterface<const char*> {};

TEST_P(ArmsPoseTest, ArmsStayInViewThroughFireReloadAndEmpty) {
    const std::string gun = GetParam();
    Prefs::SetString("CurrentPrimary", gun);
    Prefs::SetInt(gun + "Ammo", 40);  // a magazine or two: the gun runs dry within the test
    SpawnPlayer();
    Floor();
    Step("drawn", 40);
    const NewWeapon* weapon = nullptr;
    std::vector<NewWeapon*> guns;
    player->GetAllInChildren<NewWeapon>(guns, false);
    for (NewWeapon* w : guns)
        if (w->name() == gun) weapon = w;
    ASSERT_NE(weapon, nullptr) << gun << " in hand";
    const int loaded = weapon->currentammo;
    // Pulls and releases: scoped guns fire on the release, the others while held.
    for (int pull = 0; pull < 8 && !HasFatalFailure(); ++pull) {
        Hold(kFire);
        Step("firing", 20);
        Hold(kFire, false);
        Step("released", 10);
    }
    EXPECT_LT(weapon->currentammo, loaded) << gun << " fired";
    Tap(kReload);
    Step("reloading", 180);
    for (int pull = 0; pull < 30 && weapon->currentammo > 0 && !HasFatalFailure(); ++pull) {
        Hold(kFire);
        Step("emptying", 20);
        Hold(kFire, false);
        Step("emptying", 5);
    }
    Step("empty", 120);
}

// A heavy shake (a hard landing's) moves the eye well off its pivot; the arms go with it.
TEST_F(ArmsPose, ArmsRideTheEyeThroughAHeavyShake) {
    SpawnPlayer();
    Floor();
    Step("standing", 30);
    CameraShaker* shaker = player->GetInChildren<CameraShaker>(true);
    ASSERT_NE(shaker, nullptr);
    shaker->ShakeOnce(12.0f, 4.0f, 0.0f, 1.0f);
    eyeStays_ = false;
    Step("shaken", 20);
    const Transform& eye = player->GetInChildren<Camera>(true)->transform();
    EXPECT_GT((eye.position() - player->transform().Find("LookRotator")->position()).magnitude(), 0.3f)
        << "the shake moved the eye";
}

INSTANTIATE_TEST_SUITE_P(EveryGun, ArmsPoseTest, ::testing::ValuesIn(content::kPrimaryGunNames),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vl::testing
