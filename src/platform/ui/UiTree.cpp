#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace vl {

namespace {

void CollectBelow(const Transform& t, std::vector<Component*>& out) {
    if (!t.entity().activeInHierarchy()) return;
    if (RectTransform* rt = t.entity().Get<RectTransform>()) out.push_back(rt);
    for (const Transform* child : t.children()) CollectBelow(*child, out);
}

}  // namespace

void CollectRootCanvases(Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    scene.FindComponents<Canvas>(out);
    std::erase_if(out, [](const Canvas* c) { return !c->isActiveAndEnabled() || !c->isRoot(); });
    // An insertion sort keeps equal orders in scene order as a stable sort would, without the buffer
    // a stable sort allocates on every call (this runs every frame; there are a handful of canvases).
    const auto before = [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; };
    for (auto it = out.begin(); it != out.end(); ++it) std::rotate(std::upper_bound(out.begin(), it, *it, before), it, it + 1);
}

// Reused between frames so a steady interface allocates nothing; the walks never nest.
static std::vector<Canvas*>& Scratch() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void LayoutScene(Scene& scene) {
    std::vector<Canvas*>& canvases = Scratch();
    CollectRootCanvases(scene, canvases);
    for (Canvas* c : canvases) c->Layout();
}

void CollectDrawOrder(Scene& scene, std::vector<Component*>& out) {
    std::vector<Canvas*>& canvases = Scratch();
    CollectRootCanvases(scene, canvases);
    for (Canvas* c : canvases) CollectBelow(c->transform(), out);
}

}  // namespace vl
