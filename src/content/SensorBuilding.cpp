/*
 * Builds an obstruction sensor as a child entity with the state component and a trigger box, plus
 * an optional nested child whose box has the same size and centre.
 */
#include "content/SensorBuilding.h"

#include "content/SceneBuilding.h"
#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "player/movement/DetectObsChild.h"
#include "player/movement/DetectObstruction.h"

namespace vl::content {

void AddTriggerBox(Entity& e, const Vector3& size) {
    BoxCollider& box = e.Add<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
}

DetectObstruction& AddSensor(Entity& parent, const char* name, const Vector3& localPosition, const Vector3& size,
                             const char* tag, bool generalVolume) {
    Entity& e = AddChild(parent, name, localPosition);
    DetectObstruction& sensor = e.Add<DetectObstruction>();
    sensor.ObjectTagName = tag;
    AddTriggerBox(e, size);
    // The general volume gets an entity of its own, so its box is paired with DetectObsChild and
    // not with the tagged sensor above it.
    if (generalVolume) {
        Entity& volume = AddChild(e, "Volume", Vector3::zero());
        volume.Add<DetectObsChild>();
        AddTriggerBox(volume, size);
    }
    return sensor;
}

}  // namespace vl::content
