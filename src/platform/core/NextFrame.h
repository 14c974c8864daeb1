// InvokeNextFrame for the components that offer it: run a named operation one frame later.
#pragma once

#include <string_view>

namespace vl {

class Component;

// Schedules `op` on `component` for the next frame; an unknown name logs exactly
// "Trying to invoke <op> but it doesnt seem to exist" and returns false.
bool InvokeNextFrame(Component& component, std::string_view op);

}  // namespace vl
