// The player's obstruction sensors as the templates build them: a state holder with its own trigger
// volume and, optionally, a general child volume for any solid.
#pragma once

#include "platform/math/Vector3.h"

namespace vl {
class Entity;
class DetectObstruction;
}  // namespace vl

namespace vl::content {

// A trigger box of `size` on `e` itself, leaving its scale alone.
void AddTriggerBox(Entity& e, const Vector3& size);

// The sensor's own volume reacts to `tag` (any solid when empty); the child volume, when asked for,
// reacts to every solid that is not an enemy or ragdoll part.
DetectObstruction& AddSensor(Entity& parent, const char* name, const Vector3& localPosition, const Vector3& size,
                             const char* tag = "", bool generalVolume = true);

}  // namespace vl::content
