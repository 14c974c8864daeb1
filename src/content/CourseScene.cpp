#include "content/CourseScene.h"

#include "content/CourseRoute.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "platform/core/Engine.h"

namespace vl::content {

namespace {

// The course runs along +z. Floor top is y = 0; gaps drop to a pit floor at y = -1.5 with a ramp back up,
// so the sensor under the player still sees ground below while it crosses them.
constexpr float kLaneWidth = 8.0f;
constexpr float kGapLength = 12.0f;  // a wall run carries the player across it
constexpr float kPitDepth = 1.5f;
constexpr float kBarUnderside = 1.0f;  // the slide passes under it, standing does not

void BuildCourse(Scene& scene) {
    const Color floor{0.55f, 0.55f, 0.58f, 1.0f};
    const Color wall{0.75f, 0.45f, 0.3f, 1.0f};
    const Color pit{0.25f, 0.3f, 0.35f, 1.0f};
    const Color bar{0.9f, 0.8f, 0.2f, 1.0f};

    AddSun(scene);

    // Run-up: 40 m of floor, long enough for the multiplier to build to slide and wall-run speed.
    AddBlock(scene, "StartFloor", {0.0f, -0.5f, 20.0f}, {kLaneWidth, 1.0f, 40.0f}, floor);
    // Gap 1 (z 40..52); a ramp climbs out of the pit.
    AddBlock(scene, "Pit1", {0.0f, -kPitDepth - 0.5f, 46.0f}, {kLaneWidth, 1.0f, kGapLength}, pit);
    AddBlock(scene, "Pit1Ramp", {0.0f, -0.75f, 50.0f}, {kLaneWidth, 0.2f, 4.0f}, pit, "Untagged",
          {-22.0f, 0.0f, 0.0f});
    // 30 m between the gaps: room to land, cross the lane and build speed again.
    AddBlock(scene, "MidFloor1", {0.0f, -0.5f, 67.0f}, {kLaneWidth, 1.0f, 30.0f}, floor);
    // Gap 2 (z 82..94).
    AddBlock(scene, "Pit2", {0.0f, -kPitDepth - 0.5f, 88.0f}, {kLaneWidth, 1.0f, kGapLength}, pit);
    AddBlock(scene, "Pit2Ramp", {0.0f, -0.75f, 92.0f}, {kLaneWidth, 0.2f, 4.0f}, pit, "Untagged",
          {-22.0f, 0.0f, 0.0f});
    AddBlock(scene, "MidFloor2", {0.0f, -0.5f, 116.0f}, {kLaneWidth, 1.0f, 44.0f}, floor);
    // Low bar to slide under: 3 m deep, its underside 1 m above the floor, 26 m after the second gap.
    AddBlock(scene, "LowBar", {0.0f, kBarUnderside + 0.15f, 121.5f}, {kLaneWidth, 0.3f, 3.0f}, bar, "Wall");
    // A 10 degree ramp slides 3 m down to a lower level (its top meets both floors).
    AddBlock(scene, "SlideRamp", {0.0f, -1.748f, 146.5f}, {kLaneWidth, 0.5f, 17.3f}, floor, "Untagged",
          {10.0f, 0.0f, 0.0f});
    AddBlock(scene, "LowerFloor", {0.0f, -3.5f, 170.0f}, {kLaneWidth, 1.0f, 30.0f}, floor);
    AddBlock(scene, "EndWall", {0.0f, -1.5f, 185.5f}, {kLaneWidth, 6.0f, 1.0f}, wall, "Wall");
    // Long walls on both sides of the whole course, from below the lowest floor to 4 m over the run-up:
    // they keep the player in and carry wall runs over the gaps and along the flat.
    constexpr float kWallBottom = -4.0f;
    constexpr float kWallTop = 4.0f;
    constexpr float kCourseEnd = 186.0f;
    for (const float side : {-1.0f, 1.0f}) {
        AddBlock(scene, side < 0.0f ? "WallLeft" : "WallRight",
              {side * (kLaneWidth * 0.5f + 0.5f), (kWallBottom + kWallTop) * 0.5f, kCourseEnd * 0.5f},
              {1.0f, kWallTop - kWallBottom, kCourseEnd}, wall, "Wall");
    }
    AddBlock(scene, "StartWall", {0.0f, 0.0f, -0.5f}, {kLaneWidth, kWallTop * 2.0f, 1.0f}, wall, "Wall");

    AddCourseRoute(scene);
    AddCourseFlow(scene, Spawn(kPlayerTemplateName, {0.0f, 1.05f, 2.0f}));
}

}  // namespace

void RegisterCourseScene(Engine& engine) {
    engine.sceneRegistry().Register(kCourseSceneName, kCourseSceneIndex, BuildCourse);
}

}  // namespace vl::content
