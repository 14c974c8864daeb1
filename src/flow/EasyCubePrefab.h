// A modular building cube: shows the decorations of its six faces and, on request, hides those of
// the faces that touch a neighbouring cube of the same kind.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/LayerMask.h"

namespace vl {

class EasyCubePrefab : public Component {
    VL_COMPONENT(EasyCubePrefab)
public:
    Ref<Entity> BlueDecoration;  // optional extra decoration, shown on the first tick
    std::vector<Ref<Entity>> Top, Bottom, Left, Right, Front, Back;  // each face's decorations
    LayerMask layer = LayerMask::Everything();                       // what the neighbour probes test against

    void OnStart() override;

    // Shows every decoration of all six faces.
    void AddDecoration();
    // Shows them all, then hides the faces a same-tagged cube touches.
    void RemoveBlueDecoration();

private:
    // Whether the first thing along `direction` within `length` m is a part of another cube like this one.
    [[nodiscard]] bool NeighbourAlong(const Vector3& direction, float length) const;
};

}  // namespace vl
