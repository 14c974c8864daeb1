// The traversal route of the "Course" scene, beside the run-up and over the right-hand wall: a vault, a
// ledge climb, a tall ladder, a jump pad, a side bar, monkey bars, a zipline onto a wall-run wall, a low
// bar to slide under and a long drop to a landing floor with its own finish.
#pragma once

namespace vl {
class Scene;
}

namespace vl::content {

// Landmarks of the route (world positions, m), shared with its input script's test.
inline constexpr float kRouteX = 3.0f;              // the route's line up to the zipline
inline constexpr float kRouteLadderHeight = 24.0f;  // from the ledge top
inline constexpr float kRouteFinishZ = 200.0f;

// Builds the route into a course scene that is being built; needs the traversal templates.
void AddCourseRoute(Scene& scene);

}  // namespace vl::content
