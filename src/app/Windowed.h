// Play in a window: the main menu, or the scene given; --screenshot renders one frame to a PNG,
// --input replays a script over the real devices, --shots saves frames for reviewing a run.
#pragma once

#include <functional>

#include "app/AppOptions.h"

namespace vl {

class Scene;

struct WindowedObserver {
    // A scene was built (the first one too, and a scene reloading itself): `frame` is the 0-based
    // game frame it first runs in.
    std::function<void(const Scene& scene, int frame)> sceneStarted;
    // The end of game frame `frame` (0-based), after its scene loads, before it is drawn.
    std::function<void(const Scene& scene, int frame)> frameEnded;
};

// Returns the process exit status: 2 when nothing ran, 1 when a requested image could not be written.
int RunWindowed(const AppOptions& options, const WindowedObserver& observer = {});

}  // namespace vl
