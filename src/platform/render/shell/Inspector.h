// Developer overlay (F1): the scene tree, the selected entity's components with their reflected
// fields editable live, and graphs of frame and physics time.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/templates/TemplateEdits.h"

namespace vl {

class Component;
class Entity;
class Scene;
struct FieldInfo;

struct InspectorRow {
    Entity* entity = nullptr;
    int depth = 0;  // 0 for a root
};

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

    // What the overlay shows and edits, shared by its drawing and by tests.
    // The scene tree: roots in scene order, each followed by its descendants, depth first.
    static void ListTree(Scene& scene, std::vector<InspectorRow>& rows);
    // A component's editable fields, its base types' first.
    static void ListFields(const Component& component, std::vector<const FieldInfo*>& fields);
    // Sets a float field as its editor does; false, changing nothing, for an unknown name or a
    // field of another kind.
    static bool EditFloat(Component& component, std::string_view field, float value);

    // Fields changed through the overlay are noted; "Save template" writes those of the selected
    // copy of a template file back to the file (see TemplateEditLog).
    [[nodiscard]] TemplateEditLog& templateEdits() { return templateEdits_; }
    bool SaveTemplate(Entity& entity, std::string& message);

private:
    void DrawTree();
    void DrawEntity(Entity& entity);

    bool visible_ = false;
    Ref<Entity> selected_;
    std::vector<InspectorRow> rows_;            // kept so an open overlay does not allocate
    std::vector<const FieldInfo*> fields_;
    TemplateEditLog templateEdits_;
    std::string saveStatus_;
    std::array<float, kHistory> frameMs_{};
    std::array<float, kHistory> physicsMs_{};
    int head_ = 0;
};

}  // namespace vl
