/*
 * Each hook sets the object's active state outright, so repeated events are harmless, and an empty
 * reference is skipped.
 */
#include "effects/AnimReference.h"

namespace vl {

VL_FIELDS(AnimReference, object1)
VL_OPERATIONS(AnimReference, ActiveObject1, Disablebject1)

void AnimReference::ActiveObject1() {
    if (object1) object1->SetActive(true);
}

void AnimReference::Disablebject1() {
    if (object1) object1->SetActive(false);
}

AnimReference::~AnimReference() = default;

}  // namespace vl
