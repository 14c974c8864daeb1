/*
 * Finds the component operation a widget event names and calls it. The To functions store the
 * target and the names only; the lookup happens at each call, so it sees the entity's components
 * as they are then. The Invoke overloads differ in which arguments they take from the binding and
 * which from the widget, and all end in InvokeWith, which resolves the target, logs a warning on
 * failure and returns whether the operation was called.
 */
#include "platform/ui/OperationBinding.h"

#include "platform/core/Log.h"

namespace vl {

OperationBinding OperationBinding::To(Component& target, std::string op) {
    OperationBinding b;
    b.component = Ref<Component>(target);
    b.operation = std::move(op);
    return b;
}

OperationBinding OperationBinding::To(Entity& target, std::string componentType, std::string op) {
    OperationBinding b;
    b.entity = Ref<Entity>(target);
    b.componentType = std::move(componentType);
    b.operation = std::move(op);
    return b;
}

bool OperationBinding::Invoke(std::string_view source) const {
    OperationArg arg;
    arg.floatValue = floatArgument;
    arg.intValue = intArgument;
    arg.stringValue = stringArgument;
    return InvokeWith(source, arg);
}

bool OperationBinding::Invoke(std::string_view source, float value) const {
    OperationArg arg;
    arg.floatValue = value;
    // The integer argument drops the fraction: 2.7 arrives as 2.
    arg.intValue = static_cast<int>(value);
    arg.stringValue = stringArgument;
    return InvokeWith(source, arg);
}

bool OperationBinding::Invoke(std::string_view source, std::string_view text) const {
    OperationArg arg;
    arg.floatValue = floatArgument;
    arg.intValue = intArgument;
    arg.stringValue = text;
    return InvokeWith(source, arg);
}

namespace {

// Walks up the base types, so a binding that names Selectable also matches an InputField.
bool TypeMatches(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base())
        if (t->Name() == name) return true;
    return false;
}

}  // namespace

bool OperationBinding::InvokeWith(std::string_view source, const OperationArg& arg) const {
    const std::string where = "UI: " + std::string(source) + ": ";
    // A live component reference wins; the entity and type name are used only when it is unset or
    // its target is gone.
    Component* target = component.Get();
    if (target == nullptr) {
        Entity* e = entity.Get();
        if (e == nullptr) {
            Log::Warn(where + "'" + operation + "' has no target (it is unset or was destroyed)");
            return false;
        }
        const bool anyType = componentType.empty() || componentType == "*";
        // Separates the two warnings below: no component of the named type, or such a component
        // without the operation.
        bool typeFound = false;
        for (const auto& c : e->components()) {
            if (c->IsDestroyed()) continue;
            if (!anyType && !TypeMatches(c->GetType(), componentType)) continue;
            typeFound = true;
            // A matching component without the operation does not end the search; a later one may
            // have it.
            if (c->GetType().FindOperation(operation) != nullptr) {
                target = c.get();
                break;
            }
        }
        if (target == nullptr) {
            if (!anyType && !typeFound)
                Log::Warn(where + "'" + e->name() + "' has no component " + componentType + " for '" + operation + "'");
            else
                Log::Warn(where + "no operation '" + operation + "' on " + (anyType ? "any component of" : componentType + " of") +
                          " '" + e->name() + "'");
            return false;
        }
    }
    // Looked up again because a directly referenced component has not been checked for the
    // operation yet.
    const OperationInfo* info = target->GetType().FindOperation(operation);
    if (info == nullptr) {
        Log::Warn(where + "no operation '" + operation + "' on " + target->GetType().Name() + " of '" + target->name() + "'");
        return false;
    }
    // Last use of the binding, as the operation may destroy the widget that holds it.
    info->call(*target, arg);
    return true;
}

// Passes no value from the widget, so each operation gets the fixed arguments stored in its
// binding.
void InvokeAll(const std::vector<OperationBinding>& bindings, std::string_view source) {
    // A binding may destroy the widget that owns the list; iterate over a copy.
    const std::vector<OperationBinding> copy = bindings;
    for (const OperationBinding& b : copy) b.Invoke(source);
}

}  // namespace vl
