// Walks of the interface trees shared by layout, hit testing and drawing.
#pragma once

#include <vector>

namespace vl {

class Scene;
class Canvas;
class Component;

// Active root canvases, lowest sort order first; ties keep scene order.
void CollectRootCanvases(Scene& scene, std::vector<Canvas*>& out);
// Lays out every root canvas of the scene for the current screen size.
void LayoutScene(Scene& scene);
// Every active RectTransform below the active root canvases, in draw order (back to front).
void CollectDrawOrder(Scene& scene, std::vector<Component*>& out);

}  // namespace vl
