/*
 * Switches the decorations of a cube's six faces by probing for neighbours. RemoveBlueDecoration
 * shows every face, then casts one ray per face through NeighbourAlong and hides the faces whose
 * ray meets another cube. BlueDecoration is only switched on at start and takes no part in the
 * probing.
 */
#include "flow/EasyCubePrefab.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace vl {

VL_FIELDS(EasyCubePrefab, BlueDecoration, Top, Bottom, Left, Right, Front, Back)
VL_OPERATIONS(EasyCubePrefab, AddDecoration, RemoveBlueDecoration)

namespace {

constexpr float kProbeReach = 0.3f;  // m past the cube's scale, so a flush neighbour is met

void SetAllActive(const std::vector<Ref<Entity>>& face, bool active) {
    for (const Ref<Entity>& decoration : face)
        if (decoration) decoration->SetActive(active);
}

}  // namespace

void EasyCubePrefab::OnStart() {
    if (BlueDecoration) BlueDecoration->SetActive(true);
}

void EasyCubePrefab::AddDecoration() {
    for (const auto* face : {&Top, &Bottom, &Back, &Front, &Left, &Right}) SetAllActive(*face, true);
}

void EasyCubePrefab::RemoveBlueDecoration() {
    // Showing all faces first brings back those whose neighbour has gone since the last call. Rays
    // start at the cube's position, so a scale of 3 along an axis probes 3.3 m each way.
    const Vector3 scale = transform().localScale();
    AddDecoration();
    const Transform& t = transform();
    const struct {
        Vector3 direction;
        float length;
        const std::vector<Ref<Entity>>* face;
    } probes[] = {
        {t.up(), scale.y + kProbeReach, &Top},        {-t.up(), scale.y + kProbeReach, &Bottom},
        {t.right(), scale.x + kProbeReach, &Right},   {-t.right(), scale.x + kProbeReach, &Left},
        {t.forward(), scale.z + kProbeReach, &Front}, {-t.forward(), scale.z + kProbeReach, &Back},
    };
    for (const auto& probe : probes)
        if (NeighbourAlong(probe.direction, probe.length)) SetAllActive(*probe.face, false);
}

bool EasyCubePrefab::NeighbourAlong(const Vector3& direction, float length) const {
    // The probe starts inside the cube's own body, so its own parts are passed over: the first
    // collider beyond them decides.
    std::vector<Hit> hits;
    Physics::RaycastAll(transform().position(), direction, hits, length, layer);
    for (const Hit& hit : hits) {
        if (hit.transform == nullptr) continue;
        if (hit.transform == &transform() || hit.transform->IsChildOf(transform())) continue;
        // The collider is expected on a direct child of the neighbouring cube, so tag and
        // component are looked up on its parent. Anything else met first, such as a wall, ends the
        // search with false.
        const Transform* owner = hit.transform->parent();
        return owner != nullptr && owner->entity().CompareTag(entity().tag()) &&
               owner->entity().Get<EasyCubePrefab>() != nullptr;
    }
    return false;
}

}  // namespace vl
