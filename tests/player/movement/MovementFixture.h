// A tiny world for the movement tests: boxes for floor, walls and ceilings, the real player template,
// and scripted input fed through the input layer, run through the engine loop at 60 frames per second.
#pragma once

#include <gtest/gtest.h>

#include "content/PhysicsLayers.h"
#include "content/PlayerTemplate.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/ParkourPlayer.h"
#include "player/movement/Player.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/SimpleMouseRotator.h"
#include "player/movement/Sliding.h"
#include "player/movement/Wallrun.h"
#include "support/TempFolder.h"

namespace vl::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kJump = KeyCode::kSpace;
inline constexpr int kCrouch = KeyCode::kC;

class MovementTest : public ::testing::Test {
protected:
    MovementTest() {
        // The controller reads the stored sensitivity: each test starts from its own empty store.
        Prefs::Open(scratch / "prefs.db");
        Prefs::DeleteAll();
        Time::SetScale(1.0f);
        Physics::ResetSettings();
        content::ApplyPhysicsLayers();
        Input::Reset();
        Input::Install(engine);
        content::RegisterPlayerTemplate(engine);
    }
    ~MovementTest() override {
        Input::Reset();
        Time::SetScale(1.0f);
        Prefs::Close();
    }

    Entity& Box(const char* name, const Vector3& centre, const Vector3& size, const char* tag = "Wall") {
        Entity& e = engine.scene().CreateEntity(name);
        e.SetTag(tag);
        e.transform().SetPosition(centre);
        e.Add<BoxCollider>().size = size;
        return e;
    }
    // Floor top at y = 0, from z = -20 to z = 80.
    Entity& Floor() { return Box("Floor", {0.0f, -0.5f, 30.0f}, {20.0f, 1.0f, 100.0f}, "Untagged"); }

    // The player standing with its feet at `feet` (the capsule's centre is 1 m above).
    RigidbodyFirstPersonController& SpawnPlayer(const Vector3& feet = {0.0f, 0.0f, 0.0f}) {
        player = Spawn(content::kPlayerTemplateName, feet + Vector3(0.0f, 1.0f, 0.0f));
        c = player->Get<RigidbodyFirstPersonController>();
        return *c;
    }
    Rigidbody& body() const { return *player->Get<Rigidbody>(); }
    Wallrun& wallrun() const { return *player->Get<Wallrun>(); }
    Sliding& sliding() const { return *player->GetInChildren<Sliding>(true); }
    Player& animation() const { return *player->GetInChildren<Player>(true); }
    CapsuleCollider& capsule() const { return *player->Get<CapsuleCollider>(); }

    void Axis(const char* name, float value) { Input::FeedAxis(name, value, InputFeed::Scripted); }
    void Hold(int key, bool down = true) { Input::FeedKey(key, down, InputFeed::Scripted); }
    // A press lasting one frame.
    void Tap(int key) {
        Hold(key);
        Run(1);
        Hold(key, false);
    }
    void Run(int frames) { engine.RunFrames(frames, kFrame); }

    test::TempFolder scratch;  // the stored sensitivity and layout of this test alone
    Engine engine;
    Entity* player = nullptr;
    RigidbodyFirstPersonController* c = nullptr;
};

}  // namespace vl::testing
