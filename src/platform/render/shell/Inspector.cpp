/*
 * Draws an ImGui window that lists a scene's entities and edits the selected one in place. Draw
 * rebuilds a flat row list from the scene, turns it back into nested tree nodes, then shows the
 * entity that a click or Select left in selected_. Field lists come from each component's type
 * info, and a field edit that changes a value is noted in templateEdits_, which SaveTemplate later
 * writes out. RecordFrame fills two rings of timings that share head_, and Draw plots both on one
 * scale.
 */
#include "platform/render/shell/Inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace vl {
namespace {

// Edits one reflected field in place; Other kinds are shown by name only. True when it changed.
bool FieldEditor(const FieldInfo& field, Component& c) {
    const char* label = field.name.c_str();
    switch (field.kind) {
        case FieldKind::Bool: return ImGui::Checkbox(label, field.As<bool>(c));
        case FieldKind::Int: return ImGui::DragInt(label, field.As<int>(c));
        case FieldKind::Float: {
            // Edited through a copy, so that the write takes the same EditFloat path other callers
            // use.
            float value = *field.As<float>(c);
            return ImGui::DragFloat(label, &value, 0.05f) && Inspector::EditFloat(c, field.name, value);
        }
        case FieldKind::Double: return ImGui::InputDouble(label, field.As<double>(c));
        case FieldKind::String: return ImGui::InputText(label, field.As<std::string>(c));
        // The vector and colour widgets write through a pointer to the first member, so the
        // members must stay adjacent floats in this order.
        case FieldKind::Vector2: return ImGui::DragFloat2(label, &field.As<Vector2>(c)->x, 0.05f);
        case FieldKind::Vector3: return ImGui::DragFloat3(label, &field.As<Vector3>(c)->x, 0.05f);
        case FieldKind::Quaternion: {
            Quaternion* q = field.As<Quaternion>(c);
            // Shown as Euler angles but written back only after a drag: converting there and back
            // every frame could shift a rotation nobody touched.
            Vector3 e = q->eulerAngles();
            if (!ImGui::DragFloat3(label, &e.x, 0.5f)) return false;
            *q = Quaternion::Euler(e);
            return true;
        }
        case FieldKind::Color: return ImGui::ColorEdit4(label, &field.As<Color>(c)->r);
        case FieldKind::Reference:
        case FieldKind::Array:
        case FieldKind::Other: ImGui::TextDisabled("%s", label); break;
    }
    return false;
}

// Recurses into the base before appending, so the fields of the most basic type come first and the
// component's own come last.
void AddFields(const TypeInfo& type, std::vector<const FieldInfo*>& out) {
    if (type.Base() != nullptr) AddFields(*type.Base(), out);
    for (const FieldInfo& f : type.Fields()) out.push_back(&f);
}

// Appends the entity before its children, each one level deeper. A destroyed child is left out
// together with everything beneath it.
void AddRows(Entity& entity, int depth, std::vector<InspectorRow>& rows) {
    rows.push_back({&entity, depth});
    for (Transform* child : entity.transform().children())
        if (child != nullptr && !child->entity().IsDestroyed()) AddRows(child->entity(), depth + 1, rows);
}

}  // namespace

void Inspector::ListTree(Scene& scene, std::vector<InspectorRow>& rows) {
    rows.clear();
    for (Entity* root : scene.roots())
        if (root != nullptr && !root->IsDestroyed()) AddRows(*root, 0, rows);
}

void Inspector::ListFields(const Component& component, std::vector<const FieldInfo*>& fields) {
    fields.clear();
    AddFields(component.GetType(), fields);
}

bool Inspector::EditFloat(Component& component, std::string_view name, float value) {
    // Needs a list of its own, since DrawEntity is still looping over fields_ when FieldEditor
    // calls in here.
    std::vector<const FieldInfo*> fields;
    ListFields(component, fields);
    for (const FieldInfo* f : fields) {
        if (f->name != name) continue;
        float* target = f->As<float>(component);
        if (target == nullptr) return false;
        *target = value;
        return true;
    }
    return false;
}

// head_ is the next slot to write, and so the oldest sample once the ring is full. After slot 239
// it wraps to 0; slots not yet written read as zero.
void Inspector::RecordFrame(float frameMilliseconds, float physicsMilliseconds) {
    frameMs_[static_cast<size_t>(head_)] = frameMilliseconds;
    physicsMs_[static_cast<size_t>(head_)] = physicsMilliseconds;
    head_ = (head_ + 1) % kHistory;
}

void Inspector::Select(Entity* entity) { selected_ = entity; }

bool Inspector::SaveTemplate(Entity& entity, std::string& message) {
    const bool saved = templateEdits_.Save(entity, Engine::Current().templates(), message);
    // Logged on success and failure alike; the caller tells them apart by the return value.
    Log::Info("Inspector: " + message);
    return saved;
}

// Walks the flat tree: rows under a closed node are skipped, and each open node is popped once
// the rows below it end.
void Inspector::DrawTree() {
    constexpr int kNone = std::numeric_limits<int>::max();
    int open = 0;           // tree nodes pushed, which is the depth of the next child
    int closedAt = kNone;   // depth of the closed node whose rows are skipped
    for (const InspectorRow& row : rows_) {
        // With depths 0, 1, 2, 1 and the first depth-1 node closed, closedAt is 1, so the depth-2
        // row is skipped. The next depth-1 row is not deeper than 1, so it clears the mark and is
        // drawn.
        if (row.depth > closedAt) continue;
        closedAt = kNone;
        while (open > row.depth) {
            ImGui::TreePop();
            --open;
        }
        Entity& entity = *row.entity;
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        // A leaf has no arrow but ImGui still reports it as open, so it is counted in open and
        // popped like the others.
        if (entity.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
        if (selected_.Get() == &entity) flags |= ImGuiTreeNodeFlags_Selected;
        const bool dim = !entity.activeInHierarchy();
        if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
        // The entity's address is the node's ID, so entities with the same name keep separate open
        // states.
        const bool isOpen = ImGui::TreeNodeEx(static_cast<void*>(&entity), flags, "%s", entity.name().c_str());
        if (dim) ImGui::PopStyleColor();
        // A click on the arrow only folds or unfolds the node; the selection stays where it was.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &entity;
        if (isOpen) ++open;
        else closedAt = row.depth;
    }
    while (open-- > 0) ImGui::TreePop();
}

void Inspector::DrawEntity(Entity& entity) {
    bool active = entity.activeSelf();
    if (ImGui::Checkbox("##active", &active)) entity.SetActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  (tag %s, layer %d)", entity.name().c_str(), entity.tag().c_str(), entity.layer());
    if (TemplateEditLog::TemplateRoot(entity, Engine::Current().templates()) != nullptr) {
        if (ImGui::Button("Save template")) SaveTemplate(entity, saveStatus_);
        if (!saveStatus_.empty()) ImGui::TextWrapped("%s", saveStatus_.c_str());
    }
    Transform& t = entity.transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The transform values are edited as copies and handed to the setters only after a change,
        // so an idle overlay writes nothing.
        Vector3 p = t.localPosition();
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
        Vector3 e = t.localEulerAngles();
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
        Vector3 s = t.localScale();
        if (ImGui::DragFloat3("scale", &s.x, 0.02f)) t.SetLocalScale(s);
    }
    int index = 0;
    for (const auto& owned : entity.components()) {
        Component& c = *owned;
        if (c.IsDestroyed()) continue;
        // Two components of one type have identical labels; the index keeps their widget IDs
        // apart.
        ImGui::PushID(index++);
        const TypeInfo& type = c.GetType();
        if (ImGui::CollapsingHeader(type.Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = c.enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c.SetEnabled(enabled);
            ListFields(c, fields_);
            for (const FieldInfo* f : fields_)
                if (FieldEditor(*f, c)) templateEdits_.Note(c, *f);
            if (auto* renderer = dynamic_cast<MeshRenderer*>(&c)) {
                Color color = renderer->color();
                if (ImGui::ColorEdit4("colour", &color.r)) renderer->SetColor(color);
            }
        }
        ImGui::PopID();
    }
}

void Inspector::Draw(Scene& scene) {
    if (!visible_) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)", &visible_)) {
        // The graphs read the ring oldest first.
        const float frameNow = frameMs_[static_cast<size_t>((head_ + kHistory - 1) % kHistory)];
        // The newest sample sits just before head_. Adding kHistory - 1 avoids a negative index:
        // with head_ at 0 the result is slot 239.
        const float physicsNow = physicsMs_[static_cast<size_t>((head_ + kHistory - 1) % kHistory)];
        // Both graphs share this ceiling so they can be compared by eye. It is at least 20 ms,
        // which keeps small jitter from filling the graph.
        const float top = std::max(20.0f, *std::max_element(frameMs_.begin(), frameMs_.end()));
        char overlay[64];
        std::snprintf(overlay, sizeof overlay, "frame %.2f ms", frameNow);
        ImGui::PlotLines("##frame", frameMs_.data(), kHistory, head_, overlay, 0.0f, top, ImVec2(-1, 50));
        std::snprintf(overlay, sizeof overlay, "physics %.2f ms", physicsNow);
        ImGui::PlotLines("##physics", physicsMs_.data(), kHistory, head_, overlay, 0.0f, top, ImVec2(-1, 50));
        ImGui::Text("scene %s (%d), %zu entities", scene.name().c_str(), scene.buildIndex(), scene.EntityCount());
        ImGui::Separator();
        if (ImGui::BeginChild("tree", ImVec2(0, 180), true)) {
            // Rows hold raw entity pointers, so they are rebuilt right before each use and must
            // not be relied on in a later frame.
            ListTree(scene, rows_);
            DrawTree();
        }
        ImGui::EndChild();
        if (Entity* e = selected_.Get()) DrawEntity(*e);
    }
    // ImGui needs End for every Begin, even when Begin returns false for a collapsed window;
    // EndChild above follows the same rule.
    ImGui::End();
}

}  // namespace vl
