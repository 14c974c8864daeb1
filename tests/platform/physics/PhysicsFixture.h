// Tiny headless scenes for the physics tests: one engine, a few primitives, fixed steps.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vl::test {

// Gives each test its own engine, whose scene the helpers fill with primitives and Steps advances.
// A helper places an entity and adds its collider, plus a Rigidbody for dynamic ones, then returns
// a reference the test can adjust before stepping. Physics settings are reached through static
// calls, not the engine, so they are reset before and after each test.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { Physics::ResetSettings(); }
    // The body runs before members are destroyed, so engine is still alive during this reset.
    ~PhysicsTest() override { Physics::ResetSettings(); }

    Scene& scene() { return engine.scene(); }
    PhysicsWorld& world() { return scene().System<PhysicsWorld>(); }

    Entity& StaticBox(const char* name, const Vector3& pos, const Vector3& size) {
        Entity& e = scene().CreateEntity(name);
        e.transform().SetPosition(pos);
        e.Add<BoxCollider>().size = size;
        return e;
    }
    // Centre -0.5 plus half the height of 1 puts the top at y = 0, so a ball of radius 0.5 rests
    // at y = 0.5.
    Entity& Floor() { return StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20}); }
    Rigidbody& DynamicSphere(const char* name, const Vector3& pos, float radius = 0.5f, float mass = 1.0f) {
        Entity& e = scene().CreateEntity(name);
        e.transform().SetPosition(pos);
        e.Add<SphereCollider>().radius = radius;
        Rigidbody& rb = e.Add<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
    Rigidbody& DynamicBox(const char* name, const Vector3& pos, const Vector3& size, float mass = 1.0f) {
        Entity& e = scene().CreateEntity(name);
        e.transform().SetPosition(pos);
        e.Add<BoxCollider>().size = size;
        Rigidbody& rb = e.Add<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
    // One engine frame of exactly one fixed step each.
    void Steps(int n) { engine.RunFrames(n, Time::FixedDelta()); }

    Engine engine;
};

}  // namespace vl::test
