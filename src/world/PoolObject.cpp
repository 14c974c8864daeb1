/*
 * Finds the object's trail at creation and clears it at each reuse, if there is one.
 */
#include "world/PoolObject.h"

#include "platform/render/TrailRenderer.h"

namespace vl {

VL_FIELDS(PoolObject, trail)
VL_OPERATIONS(PoolObject, OnObjectReuse)

void PoolObject::OnCreate() { trail = Get<TrailRenderer>(); }

void PoolObject::OnObjectReuse() {
    if (TrailRenderer* t = trail.Get()) t->Clear();
}

}  // namespace vl
