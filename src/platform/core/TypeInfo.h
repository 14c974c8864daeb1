// Reflection: each component type's name, tuning fields and named operations.
//
// In the header, inside the class:       VL_COMPONENT(Wallrun)
// In the class's own .cpp (so it links):  VL_FIELDS(Wallrun, wallrunspeed, upforce)
//                                         VL_OPERATIONS(Wallrun, StopWallrun)
// Operations are member functions taking nothing, or one float, int or const std::string&.
// Fields may be bool, int (or an int-sized enum), float, double, std::string, Vector2, Vector3,
// Quaternion, Color, a Ref<Entity> or Ref<SomeComponent>, or a std::vector of any of these.
// A type with neither fields nor operations registers with VL_TYPE(Wallrun), so template files
// can add it by name.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Preprocessor.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vl {

class Component;
class Entity;
class TypeInfo;

enum class FieldKind { Bool, Int, Float, Double, String, Vector2, Vector3, Quaternion, Color, Reference, Array, Other };

namespace detail {
template <class>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// A reference is reflected when it names an entity or one registered component type (not the bare base).
template <class T>
constexpr bool IsReflectedRef() {
    if constexpr (!IsRef<T>::value) {
        return false;
    } else {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, Entity>) return true;
        else if constexpr (std::is_same_v<Target, Component>) return false;
        else return std::is_base_of_v<Component, Target>;
    }
}
}  // namespace detail

template <class T>
constexpr FieldKind FieldKindOf();

template <class T>
constexpr FieldKind ScalarKindOf() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<T, int>) return FieldKind::Int;
    else if constexpr (std::is_enum_v<T> && sizeof(T) == sizeof(int)) return FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<T, double>) return FieldKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<T, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<T, Quaternion>) return FieldKind::Quaternion;
    else if constexpr (std::is_same_v<T, Color>) return FieldKind::Color;
    else if constexpr (detail::IsReflectedRef<T>()) return FieldKind::Reference;
    else return FieldKind::Other;
}

template <class T>
constexpr FieldKind FieldKindOf() {
    if constexpr (detail::IsVector<T>::value) {
        using Element = typename detail::IsVector<T>::Element;
        return ScalarKindOf<Element>() == FieldKind::Other ? FieldKind::Other : FieldKind::Array;
    } else {
        return ScalarKindOf<T>();
    }
}

// How a reflected reference field points at an entity and reads back what it points at.
struct ReferenceOps {
    const TypeInfo* target = nullptr;  // the component type it holds; null for an entity reference
    // Points at the entity, or at its first component of the target type; null (or none found) clears it.
    bool (*point)(void* ref, Entity* entity) = nullptr;
    // The entity pointed at (a component's own entity); null when empty or destroyed.
    Entity* (*entity)(const void* ref) = nullptr;
};

// A reflected std::vector field: its elements are values of one scalar kind.
struct ArrayOps {
    FieldKind element = FieldKind::Other;
    const ReferenceOps* reference = nullptr;  // for arrays of references
    std::size_t (*size)(const void* vector) = nullptr;
    void (*resize)(void* vector, std::size_t count) = nullptr;
    void* (*at)(void* vector, std::size_t index) = nullptr;
};

// One value of a known kind somewhere in memory: a field, or an element of an array field.
struct ValueSlot {
    FieldKind kind = FieldKind::Other;
    const ReferenceOps* reference = nullptr;  // for a reference
    void* address = nullptr;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    void* (*address)(Component&) = nullptr;
    const ReferenceOps* reference = nullptr;  // when kind is Reference
    const ArrayOps* array = nullptr;          // when kind is Array

    template <class T>
    [[nodiscard]] T* As(Component& c) const {
        constexpr FieldKind wanted = FieldKindOf<T>();
        if constexpr (wanted == FieldKind::Other || wanted == FieldKind::Reference || wanted == FieldKind::Array) {
            return nullptr;  // references and arrays are reached through Slot and the ops, which check the type
        } else {
            return kind == wanted ? static_cast<T*>(address(c)) : nullptr;
        }
    }
    [[nodiscard]] ValueSlot Slot(Component& c) const { return {kind, reference, address(c)}; }
};

// The argument an operation may take; animation events and buttons fill the member they carry.
struct OperationArg {
    float floatValue = 0.0f;
    int intValue = 0;
    std::string_view stringValue;
};

struct OperationInfo {
    std::string name;
    void (*call)(Component&, const OperationArg&) = nullptr;
};

// Adds a default-constructed component of the type to an entity, as Entity::Add does.
using ComponentFactory = Component* (*)(Entity&);

class TypeInfo {
public:
    explicit TypeInfo(std::string name, const TypeInfo* base = nullptr, ComponentFactory factory = nullptr,
                      const char* declaredIn = "")
        : name_(std::move(name)), base_(base), factory_(factory), declaredIn_(declaredIn) {}

    [[nodiscard]] const std::string& Name() const { return name_; }
    // The header that declares the type, as the compiler named it; a profile sorts costs by its folder.
    [[nodiscard]] std::string_view DeclaredIn() const { return declaredIn_; }
    [[nodiscard]] const TypeInfo* Base() const { return base_; }
    // Adds a default-constructed component of this type; null for a type that cannot be made so.
    Component* AddTo(Entity& entity) const { return factory_ != nullptr ? factory_(entity) : nullptr; }
    [[nodiscard]] bool CanCreate() const { return factory_ != nullptr; }
    [[nodiscard]] const std::vector<FieldInfo>& Fields() const { return fields_; }
    [[nodiscard]] const std::vector<OperationInfo>& Operations() const { return operations_; }
    // Searches this type, then its bases; null when absent.
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    [[nodiscard]] const OperationInfo* FindOperation(std::string_view name) const;
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    // True when this type or one of its bases has that name.
    [[nodiscard]] bool IsA(std::string_view typeName) const;

    // Each also registers the type by name with ComponentTypes.
    bool AddFields(std::initializer_list<FieldInfo> fields);
    bool AddOperations(std::initializer_list<OperationInfo> operations);
    bool Register();

private:
    std::string name_;
    const TypeInfo* base_ = nullptr;
    ComponentFactory factory_ = nullptr;
    const char* declaredIn_ = "";
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

// Component types registered by name, for template files and tools.
class ComponentTypes {
public:
    // A type registered twice is kept once; two different types of one name make that name
    // ambiguous, and Find then returns null for it.
    static void Add(const TypeInfo& type);
    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static bool IsAmbiguous(std::string_view name);
};

// Formats a field's value as JSON text (numbers in their shortest exact form); "null" for Other.
// A reference reads as the path of names from its scene root ("Player/Camera"), or null.
[[nodiscard]] std::string FieldToJson(const FieldInfo& field, Component& component);
[[nodiscard]] std::string ValueToJson(const ValueSlot& slot);
// The path of names from the entity's scene root down to it.
[[nodiscard]] std::string EntityPath(const Entity& entity);

namespace detail {

template <class>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
    using Value = T;
};

template <auto Member>
void* FieldAddress(Component& c) {
    using Class = typename MemberTraits<decltype(Member)>::Class;
    return &(static_cast<Class&>(c).*Member);
}

// E is always Entity (see ReferenceOpsOf).
template <class T, class E = Entity>
Component* AddComponent(Entity& entity) {
    E& e = entity;
    return &e.template Add<T>();
}
template <class T>
constexpr ComponentFactory FactoryOf() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) return &AddComponent<T>;
    else return nullptr;
}

// E is always Entity; naming it as a parameter defers the member look-ups until Entity is complete.
template <class R, class E = Entity>
const ReferenceOps& ReferenceOpsOf() {
    using Target = typename IsRef<R>::Target;
    static const ReferenceOps ops = [] {
        ReferenceOps o;
        if constexpr (!std::is_same_v<Target, Entity>) o.target = &Target::StaticType();
        o.point = [](void* ref, Entity* entity) {
            auto& r = *static_cast<R*>(ref);
            E* e = entity;
            if constexpr (std::is_same_v<Target, Entity>) r.Reset(e);
            else r.Reset(e != nullptr ? e->template Get<Target>() : nullptr);
            return r.Get() != nullptr;
        };
        o.entity = [](const void* ref) -> Entity* {
            auto* object = static_cast<const R*>(ref)->Get();
            if constexpr (std::is_same_v<Target, Entity>) return object;
            else return object != nullptr ? &object->entity() : nullptr;
        };
        return o;
    }();
    return ops;
}

template <class V>
const ArrayOps& ArrayOpsOf() {
    using Element = typename IsVector<V>::Element;
    static const ArrayOps ops = [] {
        ArrayOps o;
        o.element = ScalarKindOf<Element>();
        if constexpr (IsRef<Element>::value) o.reference = &ReferenceOpsOf<Element>();
        o.size = [](const void* v) { return static_cast<const V*>(v)->size(); };
        o.resize = [](void* v, std::size_t n) { static_cast<V*>(v)->resize(n); };
        o.at = [](void* v, std::size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        return o;
    }();
    return ops;
}

template <class C>
C& Downcast(Component& c) {
    return static_cast<C&>(c);
}

template <class>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
    using Class = C;
    template <auto M>
    static void Call(Component& c, const OperationArg&) { (Downcast<C>(c).*M)(); }
};
template <class C>
struct MethodTraits<void (C::*)(float)> {
    using Class = C;
    template <auto M>
    static void Call(Component& c, const OperationArg& a) { (Downcast<C>(c).*M)(a.floatValue); }
};
template <class C>
struct MethodTraits<void (C::*)(int)> {
    using Class = C;
    template <auto M>
    static void Call(Component& c, const OperationArg& a) { (Downcast<C>(c).*M)(a.intValue); }
};
template <class C>
struct MethodTraits<void (C::*)(const std::string&)> {
    using Class = C;
    template <auto M>
    static void Call(Component& c, const OperationArg& a) { (Downcast<C>(c).*M)(std::string(a.stringValue)); }
};

}  // namespace detail

template <auto Member>
FieldInfo MakeField(const char* name) {
    using Value = typename detail::MemberTraits<decltype(Member)>::Value;
    FieldInfo field{name, FieldKindOf<Value>(), &detail::FieldAddress<Member>};
    if constexpr (FieldKindOf<Value>() == FieldKind::Reference) field.reference = &detail::ReferenceOpsOf<Value>();
    if constexpr (FieldKindOf<Value>() == FieldKind::Array) field.array = &detail::ArrayOpsOf<Value>();
    return field;
}

template <auto Method>
OperationInfo MakeOperation(const char* name) {
    return OperationInfo{name, &detail::MethodTraits<decltype(Method)>::template Call<Method>};
}

}  // namespace vl

#define VL_COMPONENT_BASE_(T_, BASE_INFO_)                                                    \
public:                                                                                       \
    static ::vl::TypeInfo& StaticType() {                                                     \
        static ::vl::TypeInfo info{#T_, BASE_INFO_, ::vl::detail::FactoryOf<T_>(), __FILE__}; \
        return info;                                                                          \
    }                                                                                         \
    [[nodiscard]] const ::vl::TypeInfo& GetType() const override { return StaticType(); }     \
                                                                                              \
private:

// Declares a component type's reflection; a derived component names its base.
#define VL_COMPONENT(T_) VL_COMPONENT_BASE_(T_, nullptr)
#define VL_COMPONENT_DERIVED(T_, BASE_) VL_COMPONENT_BASE_(T_, &BASE_::StaticType())

#define VL_FIELD_ENTRY_(T_, f) ::vl::MakeField<&T_::f>(#f),
#define VL_OPERATION_ENTRY_(T_, f) ::vl::MakeOperation<&T_::f>(#f),

#define VL_FIELDS(T_, ...)                                                                          \
    [[maybe_unused]] static const bool VL_PP_CAT(vlFieldsOf##T_, __LINE__) =                       \
        T_::StaticType().AddFields({VL_FOR_EACH(VL_FIELD_ENTRY_, T_, __VA_ARGS__)});
#define VL_TYPE(T_) \
    [[maybe_unused]] static const bool VL_PP_CAT(vlTypeOf##T_, __LINE__) = T_::StaticType().Register();
#define VL_OPERATIONS(T_, ...)                                                                      \
    [[maybe_unused]] static const bool VL_PP_CAT(vlOperationsOf##T_, __LINE__) =                   \
        T_::StaticType().AddOperations({VL_FOR_EACH(VL_OPERATION_ENTRY_, T_, __VA_ARGS__)});
