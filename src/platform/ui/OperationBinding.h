// A widget's event bound by name to a component operation, as scene content wires it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

namespace vl {

struct OperationBinding {
    // Either a component, or an entity and a component type name (empty: the first component of
    // the entity that has the operation).
    Ref<Component> component;
    Ref<Entity> entity;
    std::string componentType;
    std::string operation;
    // A fixed argument for operations that take one (a level button's index). Widgets that pass
    // their own value (a slider's number, a field's text) override the matching member.
    float floatArgument = 0.0f;
    int intArgument = 0;
    std::string stringArgument;

    static OperationBinding To(Component& target, std::string op);
    static OperationBinding To(Entity& target, std::string componentType, std::string op);

    // Calls the operation; a missing target or operation gives one log line naming `source` and
    // returns false.
    bool Invoke(std::string_view source) const;
    bool Invoke(std::string_view source, float value) const;
    bool Invoke(std::string_view source, std::string_view text) const;

private:
    bool InvokeWith(std::string_view source, const OperationArg& arg) const;
};

// Calls each binding in order; a failing one does not stop the rest.
void InvokeAll(const std::vector<OperationBinding>& bindings, std::string_view source);

}  // namespace vl
