/*
 * Builds a Dear ImGui debug window afresh on each Draw, from live scene state, and writes widget
 * edits back during the same call. RecordFrame fills two rings of timings, which Draw plots above
 * the entity tree. A click in DrawTree stores the selection, and DrawEntity then shows that entity
 * in the same pass. Component fields are edited directly through reflection data, while transform,
 * enabled and renderer colour go through their setters.
 */
#include "platform/render/Inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace vl {
namespace {

// Edits one reflected field in place; Other kinds are shown by name only.
void FieldEditor(const FieldInfo& field, Component& c) {
    // The widgets write through the pointer that As returns, so no setter runs when a field
    // changes.
    const char* label = field.name.c_str();
    switch (field.kind) {
        case FieldKind::Bool: ImGui::Checkbox(label, field.As<bool>(c)); break;
        case FieldKind::Int: ImGui::DragInt(label, field.As<int>(c)); break;
        case FieldKind::Float: ImGui::DragFloat(label, field.As<float>(c), 0.05f); break;
        case FieldKind::Double: ImGui::InputDouble(label, field.As<double>(c)); break;
        case FieldKind::String: ImGui::InputText(label, field.As<std::string>(c)); break;
        // ImGui treats the address of x as an array of floats, so the vector's members must be
        // adjacent floats in order. The Vector3 and Color cases rely on the same layout.
        case FieldKind::Vector2: ImGui::DragFloat2(label, &field.As<Vector2>(c)->x, 0.05f); break;
        case FieldKind::Vector3: ImGui::DragFloat3(label, &field.As<Vector3>(c)->x, 0.05f); break;
        case FieldKind::Quaternion: {
            Quaternion* q = field.As<Quaternion>(c);
            Vector3 e = q->eulerAngles();
            // Written back only on an edit; converting to angles and back on each frame would let
            // rounding creep into an untouched rotation.
            if (ImGui::DragFloat3(label, &e.x, 0.5f)) *q = Quaternion::Euler(e);
            break;
        }
        case FieldKind::Color: ImGui::ColorEdit4(label, &field.As<Color>(c)->r); break;
        case FieldKind::Other: ImGui::TextDisabled("%s", label); break;
    }
}

void TypeFields(const TypeInfo& type, Component& c) {
    // Recursing first lists inherited fields above the type's own; a null base ends the recursion.
    if (type.Base() != nullptr) TypeFields(*type.Base(), c);
    for (const FieldInfo& f : type.Fields()) FieldEditor(f, c);
}

}  // namespace

void Inspector::RecordFrame(float frameMilliseconds, float physicsMilliseconds) {
    // head_ is the next slot to write and, once the ring is full, the oldest sample. Both arrays
    // share it, so one index means the same frame in each; after slot 239 it returns to 0.
    frameMs_[static_cast<size_t>(head_)] = frameMilliseconds;
    physicsMs_[static_cast<size_t>(head_)] = physicsMilliseconds;
    head_ = (head_ + 1) % kHistory;
}

void Inspector::Select(Entity* entity) { selected_ = entity; }

void Inspector::DrawTree(Entity& entity) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (entity.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.Get() == &entity) flags |= ImGuiTreeNodeFlags_Selected;
    if (!entity.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The entity's address serves as the ImGui ID, so entities with equal names keep separate open
    // states.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&entity), flags, "%s", entity.name().c_str());
    // Must match the push above exactly, or ImGui's style stack is left unbalanced.
    if (!entity.activeInHierarchy()) ImGui::PopStyleColor();
    // These queries refer to the last item submitted, so they must run before the children are
    // drawn. A click that only opens or closes the node leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &entity;
    if (open) {
        for (Transform* child : entity.transform().children()) DrawTree(child->entity());
        ImGui::TreePop();
    }
}

void Inspector::DrawEntity(Entity& entity) {
    bool active = entity.activeSelf();
    if (ImGui::Checkbox("##active", &active)) entity.SetActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  (tag %s, layer %d)", entity.name().c_str(), entity.tag().c_str(), entity.layer());
    Transform& t = entity.transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The widgets edit a local copy, and the setter runs only when one reports a change.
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
        // Two components of one type would otherwise share widget IDs, and editing one could act
        // on the other.
        ImGui::PushID(index++);
        const TypeInfo& type = c.GetType();
        if (ImGui::CollapsingHeader(type.Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = c.enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c.SetEnabled(enabled);
            TypeFields(type, c);
            if (auto* renderer = dynamic_cast<MeshRenderer*>(&c)) {
                // SetColor goes through material(), which first copies a shared material, so an
                // edit here recolours this renderer alone.
                Color color = renderer->color();
                if (ImGui::ColorEdit4("colour", &color.r)) renderer->SetColor(color);
            }
        }
        ImGui::PopID();
    }
}

void Inspector::Draw(Scene& scene) {
    if (!visible_) return;
    // FirstUseEver applies the position and size only when ImGui has no stored ones, so a window
    // the user moved stays put.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)", &visible_)) {
        // The graphs read the ring oldest first.
        const float frameNow = frameMs_[static_cast<size_t>((head_ + kHistory - 1) % kHistory)];
        // The newest sample is one behind head_. Adding kHistory keeps the index from going
        // negative: head_ 0 reads slot 239.
        const float physicsNow = physicsMs_[static_cast<size_t>((head_ + kHistory - 1) % kHistory)];
        // Both graphs share this scale so their heights compare directly; the floor of 20 ms stops
        // small jitter from filling the plot.
        const float top = std::max(20.0f, *std::max_element(frameMs_.begin(), frameMs_.end()));
        char overlay[64];
        std::snprintf(overlay, sizeof overlay, "frame %.2f ms", frameNow);
        ImGui::PlotLines("##frame", frameMs_.data(), kHistory, head_, overlay, 0.0f, top, ImVec2(-1, 50));
        std::snprintf(overlay, sizeof overlay, "physics %.2f ms", physicsNow);
        ImGui::PlotLines("##physics", physicsMs_.data(), kHistory, head_, overlay, 0.0f, top, ImVec2(-1, 50));
        ImGui::Text("scene %s (%d), %zu entities", scene.name().c_str(), scene.buildIndex(), scene.EntityCount());
        ImGui::Separator();
        if (ImGui::BeginChild("tree", ImVec2(0, 180), true)) {
            for (Entity* root : scene.roots())
                if (root != nullptr && !root->IsDestroyed()) DrawTree(*root);
        }
        ImGui::EndChild();
        if (Entity* e = selected_.Get()) DrawEntity(*e);
    }
    // ImGui wants End after every Begin, even one that returned false for a collapsed window;
    // EndChild above follows the same rule.
    ImGui::End();
}

}  // namespace vl
