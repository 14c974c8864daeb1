// Reads or writes a named field of a partner component that is found by its type name, so a part can
// reach partners built in other folders (or not built yet) without including them; absent reads as a default.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"

namespace vl {

// The first component named `typeName` on `root` or below it (inactive objects included); null when none.
[[nodiscard]] Component* FindComponentByTypeName(Entity& root, std::string_view typeName);

template <class T>
class PartnerField {
public:
    PartnerField() = default;
    PartnerField(std::string typeName, std::string fieldName)
        : typeName_(std::move(typeName)), fieldName_(std::move(fieldName)) {}

    // Binds to the partner below `root`; safe to call again each tick until the partner exists.
    void Bind(Entity& root) {
        if (component_) return;
        if (Component* c = FindComponentByTypeName(root, typeName_)) Bind(*c);
    }
    void Bind(Component& c) {
        const FieldInfo* field = c.GetType().FindField(fieldName_);
        if (field == nullptr || field->As<T>(c) == nullptr) return;
        component_ = &c;
        field_ = field;
    }
    [[nodiscard]] bool bound() const { return static_cast<bool>(component_); }
    [[nodiscard]] T Read(T fallback = T{}) const {
        Component* c = component_.Get();
        return c != nullptr ? *field_->As<T>(*c) : fallback;
    }
    void Write(const T& value) const {
        if (Component* c = component_.Get()) *field_->As<T>(*c) = value;
    }

private:
    std::string typeName_;
    std::string fieldName_;
    Ref<Component> component_;
    const FieldInfo* field_ = nullptr;
};

}  // namespace vl
