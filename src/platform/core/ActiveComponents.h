// The components of one type that are active and enabled in a scene, for a type that lists itself
// from its enable and disable ticks: a user that visits all of them (a clear of the whole world)
// then skips the rest of the scene.
#pragma once

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SlotList.h"

namespace vl {

template <class T>
class ActiveComponents : public SceneSystem {
public:
    explicit ActiveComponents(Scene& /*scene*/) {}

    // From the type's OnEnable, and its OnDisable and OnDestroy; `slot` is the component's own.
    static void Join(T& component, int& slot) {
        component.scene().template System<ActiveComponents>().list.Add(component, slot);
    }
    static void Leave(T& component, int& slot) {
        if (auto* listed = component.scene().template FindSystem<ActiveComponents>())
            listed->list.Remove(component, slot);
    }
    // Copies the listed components out, so the caller may switch off or destroy what it visits.
    static void CopyOf(Scene& scene, std::vector<T*>& out) {
        out.clear();
        if (const auto* listed = scene.template FindSystem<ActiveComponents>())
            listed->list.ForEach([&out](T& c) { out.push_back(&c); });
    }

    SlotList<T> list;
};

}  // namespace vl
