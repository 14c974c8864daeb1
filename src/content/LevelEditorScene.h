// "LevelEditor" (build index 8): the level editor's scene, a view over the grid with the palette of
// every piece kind, the tools, the level's name and creator, test play, saving and level codes.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

void RegisterLevelEditorScene(Engine& engine);

}  // namespace vl::content
