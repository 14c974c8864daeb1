#include "flow/BlueDecoration.h"

#include "platform/core/Log.h"

namespace vl {

VL_FIELDS(BlueDecoration, refpoint1, refpoint2, IsBlueCube)
VL_OPERATIONS(BlueDecoration, UpdatePos)

void BlueDecoration::OnStart() { UpdatePos(); }

void BlueDecoration::UpdatePos() {
    // A missing point leaves the decoration where it was built rather than at the origin.
    if (!refpoint1 || (!IsBlueCube && !refpoint2)) {
        Log::Warn("BlueDecoration: " + Log::Quote(name()) +
                  " has no reference point to stand on; left in place");
        return;
    }
    const Vector3 first = refpoint1->transform().position();
    transform().SetPosition(IsBlueCube ? first : (first + refpoint2->transform().position()) * 0.5f);
}

}  // namespace vl
