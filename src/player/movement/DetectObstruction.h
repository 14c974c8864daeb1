// Trigger sensor that answers "is something solid inside my volume right now?" for its users.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vl {

class Collider;

// A volume riding on the player's own body never feels that body's colliders.
[[nodiscard]] bool RidesSameBody(const Component& volume, const Collider& other);

class DetectObstruction : public Component {
    VL_COMPONENT(DetectObstruction)
public:
    std::string ObjectTagName;  // tag the own volume reacts to; "" = the own volume never reports
    bool Obstruction = false;   // the answer; only the sensor's volumes write it
    // The object whose collider last set the flag is element 0, so ladder and bar users can reach it.
    std::vector<Ref<Entity>> Object;

    // Room for the one element up front, where the sensor is built: reporting never allocates mid-step,
    // not even in the step a hit volume first opens.
    DetectObstruction() { Object.reserve(1); }

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Called by the child volumes and the own volume when a qualifying collider is inside.
    void Report(Entity& source);
    void Clear() { Obstruction = false; }
};

}  // namespace vl
