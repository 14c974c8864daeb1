/*
 * Dresses a model in a named look and can undo it. SetMesh finds the look before touching
 * anything, so an unknown name leaves the model alone; it then restores the parts earlier looks
 * touched and applies the new ones. built_ holds what each touched part looked like before its
 * first change.
 */
#include "enemies/BodyMesh.h"

#include "enemies/BodyLooks.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/MeshRenderer.h"

namespace vl {

VL_FIELDS(BodyMesh, mesh)
VL_OPERATIONS(BodyMesh, SetMesh)

BodyMesh::~BodyMesh() = default;

// Call this before changing the part: the first call records its present values as the built ones.
// The pointer holds until another part is added to built_.
const BodyMesh::BuiltPart* BodyMesh::Built(const std::string& path, Entity& part) {
    for (const BuiltPart& b : built_)
        if (b.path == path) return &b;
    const MeshRenderer* renderer = part.Get<MeshRenderer>();
    built_.push_back({path, part.transform().localScale(),
                      renderer != nullptr ? renderer->color() : Color::white(),
                      renderer != nullptr ? renderer->drawnMaterial().emission() : 0.0f});
    return &built_.back();
}

void BodyMesh::Restore() {
    for (const BuiltPart& b : built_) {
        Transform* t = transform().Find(b.path);
        // A remembered part may no longer be found under its path; the others are still restored.
        if (t == nullptr) continue;
        t->SetLocalScale(b.scale);
        if (MeshRenderer* renderer = t->entity().Get<MeshRenderer>()) {
            renderer->SetColor(b.color);
            renderer->material().SetEmission(b.emission);
        }
    }
}

void BodyMesh::SetMesh(const std::string& name) {
    if (name.empty()) {
        Restore();
        mesh.clear();
        return;
    }
    const BodyLook* look = BodyLooks::Current().Find(name);
    if (look == nullptr) {
        Log::Warn("BodyMesh: no look " + Log::Quote(name) + " for '" + entity().name() + "'; keeping " +
                  (mesh.empty() ? std::string("the model as built") : Log::Quote(mesh)));
        return;
    }
    // Parts the new look leaves alone go back to how they were built, so looks never mix.
    Restore();
    for (const BodyPartLook& p : look->parts) {
        Transform* t = transform().Find(p.part);
        if (t == nullptr) {
            Log::Warn("BodyMesh: look " + Log::Quote(name) + " names no part " + Log::Quote(p.part) + " of '" +
                      entity().name() + "'");
            continue;
        }
        const BuiltPart& built = *Built(p.part, t->entity());
        // Multiplies the built scale, not the current one, so repeated looks don't compound: built
        // 2 with a factor of 1.5 gives 3 every time.
        t->SetLocalScale(Vector3::Scale(built.scale, p.scale));
        if (MeshRenderer* renderer = t->entity().Get<MeshRenderer>()) {
            renderer->SetColor(p.color);
            renderer->material().SetEmission(p.emission);
        }
    }
    mesh = name;
}

void BodyMesh::OnStart() {
    if (!mesh.empty()) SetMesh(std::string(mesh));
}

}  // namespace vl
