/*
 * Places boxes in and out of an obstruction sensor and checks its flag after a few frames. The
 * sensor is tried in two setups: with a tag, watching its own volume, and without one, relying on
 * a child volume that reports to it. Things are moved by setting their position, so the frames run
 * afterwards are what let physics notice the change.
 */
#include "MovementFixture.h"
#include "player/movement/DetectObsChild.h"

namespace vl::testing {
namespace {

class SensorTest : public MovementTest {
protected:
    // Both volumes reach 1 m from the origin, so boxes at 0.3 are inside and those at 10 are
    // outside. The sensor's own trigger exists even when `child` is set.
    DetectObstruction& MakeSensor(const char* tag, bool child) {
        Entity& e = engine.scene().CreateEntity("Sensor");
        // A body carries the sensor, as on the player: static scenery never meets static scenery.
        e.Add<Rigidbody>().isKinematic = true;
        DetectObstruction& s = e.Add<DetectObstruction>();
        s.ObjectTagName = tag;
        BoxCollider& own = e.Add<BoxCollider>();
        own.isTrigger = true;
        own.size = {2.0f, 2.0f, 2.0f};
        if (child) {
            Entity& v = engine.scene().CreateEntity("Volume", &e.transform());
            v.Add<DetectObsChild>();
            BoxCollider& box = v.Add<BoxCollider>();
            box.isTrigger = true;
            box.size = {2.0f, 2.0f, 2.0f};
        }
        return s;
    }
    Entity& Thing(const char* tag, const Vector3& at, bool trigger = false) {
        Entity& e = Box("Thing", at, {0.5f, 0.5f, 0.5f}, tag);
        e.Get<BoxCollider>()->isTrigger = trigger;
        return e;
    }
};

TEST_F(SensorTest, EmptyTagWithoutChildVolumesNeverReports) {
    DetectObstruction& s = MakeSensor("", false);
    Thing("Wall", {0.0f, 0.0f, 0.0f});
    Run(3);
    EXPECT_FALSE(s.Obstruction);
}

TEST_F(SensorTest, TaggedOwnVolumeReportsAndRecordsTheObject) {
    DetectObstruction& s = MakeSensor("Wall", false);
    Entity& wall = Thing("Wall", {0.0f, 0.0f, 0.0f});
    Run(3);
    EXPECT_TRUE(s.Obstruction);
    // Fatal, since the next line indexes the list.
    ASSERT_FALSE(s.Object.empty());
    EXPECT_EQ(s.Object[0].Get(), &wall);
    wall.transform().SetPosition({10.0f, 0.0f, 0.0f});
    Run(3);
    EXPECT_FALSE(s.Obstruction);
}

TEST_F(SensorTest, ChildVolumeIgnoresEnemiesAndTriggersButTheirExitClears) {
    DetectObstruction& s = MakeSensor("", true);
    Entity& enemy = Thing("enemy", {0.0f, 0.0f, 0.0f});
    Entity& zone = Thing("Untagged", {0.3f, 0.0f, 0.0f}, true);
    Run(3);
    // An enemy and a trigger are inside, yet neither counts as an obstruction.
    EXPECT_FALSE(s.Obstruction);
    Entity& crate = Thing("Untagged", {-0.3f, 0.0f, 0.0f});
    Run(3);
    EXPECT_TRUE(s.Obstruction);
    enemy.transform().SetPosition({10.0f, 0.0f, 0.0f});
    zone.transform().SetPosition({-10.0f, 0.0f, 0.0f});
    // Any leaver clears the flag; the next step's stay sets it again while the crate is inside.
    Run(3);
    EXPECT_TRUE(s.Obstruction);
    // With the last solid thing gone, no stay can raise the flag again.
    crate.transform().SetPosition({0.0f, 10.0f, 0.0f});
    Run(3);
    EXPECT_FALSE(s.Obstruction);
}

}  // namespace
}  // namespace vl::testing
