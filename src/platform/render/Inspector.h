// Developer overlay (F1): the scene tree, the selected entity's components with their reflected
// fields editable live, and graphs of frame and physics time.
#pragma once

#include <array>

#include "platform/core/Ref.h"

namespace vl {

class Entity;
class Scene;

class Inspector {
public:
    static constexpr int kHistory = 240;  // frames kept in the graphs

    [[nodiscard]] bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    void RecordFrame(float frameMilliseconds, float physicsMilliseconds);
    void Select(Entity* entity);
    [[nodiscard]] Entity* selected() const { return selected_.Get(); }

    // Builds the overlay's windows; call between UiPainter::BeginFrame and EndFrame.
    void Draw(Scene& scene);

private:
    void DrawTree(Entity& entity);
    void DrawEntity(Entity& entity);

    bool visible_ = false;
    Ref<Entity> selected_;
    std::array<float, kHistory> frameMs_{};
    std::array<float, kHistory> physicsMs_{};
    int head_ = 0;
};

}  // namespace vl
