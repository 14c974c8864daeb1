// The game's templates and scenes, registered with an engine before anything is loaded.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

// One call per area; each registers its own templates and scenes.
void RegisterAll(Engine& engine);

}  // namespace vl::content
