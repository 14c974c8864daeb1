/*
 * Checks that the component's type knows the operation before scheduling it with zero delay, so an
 * unknown name schedules nothing.
 */
#include "platform/core/NextFrame.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace vl {

bool InvokeNextFrame(Component& component, std::string_view op) {
    if (component.GetType().FindOperation(op) == nullptr) {
        Log::Warn("Trying to invoke " + std::string(op) + " but it doesnt seem to exist");
        return false;
    }
    return component.Schedule(op, 0.0f);
}

}  // namespace vl
