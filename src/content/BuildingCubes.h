// Modular building cubes for cities and courses. Templates (and level piece kinds, the piece's scale
// being the cube's size in metres):
//   "BuildingCube"      concrete, windows on its four sides, a roof cap and a plinth, a sign strip
//                       midway along the top of its front;
//   "BlueBuildingCube"  blue-grey glass, the same faces, a blue lamp on its top front corner.
// Stack or line them up: once a scene is built, faces that touch a cube of the same kind lose their
// decoration. Cubes placed later are dressed by calling DressBuildingCubes.
#pragma once

namespace vl {
class Engine;
class Scene;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kBuildingCubeTemplate = "BuildingCube";
inline constexpr const char* kBlueBuildingCubeTemplate = "BlueBuildingCube";

void RegisterBuildingCubes(Engine& engine);

// Shows every cube's faces again, then hides those a same-kind cube touches; returns the cubes dressed.
int DressBuildingCubes(Scene& scene);

}  // namespace vl::content
