// "Demo" (build index 99): a handful of small components that show the engine ticking headless,
// each publishing its state in reflected fields so a trace shows it change.
#pragma once

#include "platform/core/Engine.h"

namespace vl::content {

inline constexpr const char* kDemoSceneName = "Demo";
inline constexpr int kDemoSceneIndex = 99;

// Turns about y at a steady rate.
class Spinner : public Component {
    VL_COMPONENT(Spinner)
public:
    float speed = 90.0f;  // degrees per second; any sign
    float angle = 0.0f;   // degrees, [0, 360)

    void OnFrame() override;
};

// Slides along x and reverses on a repeating named operation.
class Shuttle : public Component {
    VL_COMPONENT(Shuttle)
public:
    float speed = 2.0f;   // metres per second, >= 0
    float period = 1.0f;  // seconds between turns, > 0
    int direction = 1;    // +1 or -1
    int turns = 0;

    void OnStart() override;
    void OnFrame() override;
    void Turn();
};

// Switches its child "Lamp" on and off from a routine.
class Blinker : public Component {
    VL_COMPONENT(Blinker)
public:
    float interval = 0.5f;  // seconds per state, > 0
    bool lit = true;
    int toggles = 0;

    void OnStart() override;

private:
    Routine Blink();
};

// Heads for random points, so a run's trace depends on its seed.
class Wanderer : public Component {
    VL_COMPONENT(Wanderer)
public:
    float speed = 3.0f;         // metres per second
    float retargetTime = 0.75f;  // seconds between new targets, > 0
    float range = 5.0f;          // metres from the origin, on x and z
    Vector3 target;

    void OnStart() override;
    void OnFrame() override;
    void Retarget();
};

// Driven by input: steers along x with the horizontal axis and counts jumps.
class Rover : public Component {
    VL_COMPONENT(Rover)
public:
    float speed = 4.0f;  // metres per second at full steer
    float steer = 0.0f;  // the raw horizontal axis this frame, -1..1
    bool jumping = false;
    int jumps = 0;

    void OnFrame() override;
};

// Spawns short-lived "DemoSpark" copies on a repeating named operation.
class Fountain : public Component {
    VL_COMPONENT(Fountain)
public:
    float every = 0.5f;     // seconds between sparks, > 0
    float lifetime = 1.2f;  // seconds a spark lives
    int spawned = 0;

    void OnStart() override;
    void Emit();
};

// Rises while it lives.
class Spark : public Component {
    VL_COMPONENT(Spark)
public:
    float rise = 1.0f;  // metres per second
    float age = 0.0f;   // seconds

    void OnFrame() override;
};

void RegisterDemoScene(Engine& engine);

}  // namespace vl::content
