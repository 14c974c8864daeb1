// Reflection: each component type's name, tuning fields and named operations.
//
// In the header, inside the class:       VL_COMPONENT(Wallrun)
// In the class's own .cpp (so it links):  VL_FIELDS(Wallrun, wallrunspeed, upforce)
//                                         VL_OPERATIONS(Wallrun, StopWallrun)
// Operations are member functions taking nothing, or one float, int or const std::string&.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Preprocessor.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vl {

class Component;

enum class FieldKind { Bool, Int, Float, Double, String, Vector2, Vector3, Quaternion, Color, Other };

template <class T>
constexpr FieldKind FieldKindOf() {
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
    else return FieldKind::Other;
}

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    void* (*address)(Component&) = nullptr;

    template <class T>
    [[nodiscard]] T* As(Component& c) const {
        return kind == FieldKindOf<T>() && kind != FieldKind::Other ? static_cast<T*>(address(c)) : nullptr;
    }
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

class TypeInfo {
public:
    explicit TypeInfo(std::string name, const TypeInfo* base = nullptr) : name_(std::move(name)), base_(base) {}

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const TypeInfo* Base() const { return base_; }
    [[nodiscard]] const std::vector<FieldInfo>& Fields() const { return fields_; }
    [[nodiscard]] const std::vector<OperationInfo>& Operations() const { return operations_; }
    // Searches this type, then its bases; null when absent.
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    [[nodiscard]] const OperationInfo* FindOperation(std::string_view name) const;
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    // True when this type or one of its bases has that name.
    [[nodiscard]] bool IsA(std::string_view typeName) const;

    bool AddFields(std::initializer_list<FieldInfo> fields);
    bool AddOperations(std::initializer_list<OperationInfo> operations);

private:
    std::string name_;
    const TypeInfo* base_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

// Formats a field's value as JSON text (numbers in their shortest exact form); "null" for Other.
[[nodiscard]] std::string FieldToJson(const FieldInfo& field, Component& component);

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
    return FieldInfo{name, FieldKindOf<Value>(), &detail::FieldAddress<Member>};
}

template <auto Method>
OperationInfo MakeOperation(const char* name) {
    return OperationInfo{name, &detail::MethodTraits<decltype(Method)>::template Call<Method>};
}

}  // namespace vl

#define VL_COMPONENT_BASE_(T_, BASE_INFO_)                                    \
public:                                                                       \
    static ::vl::TypeInfo& StaticType() {                                     \
        static ::vl::TypeInfo info{#T_, BASE_INFO_};                          \
        return info;                                                          \
    }                                                                         \
    [[nodiscard]] const ::vl::TypeInfo& GetType() const override { return StaticType(); } \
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
#define VL_OPERATIONS(T_, ...)                                                                      \
    [[maybe_unused]] static const bool VL_PP_CAT(vlOperationsOf##T_, __LINE__) =                   \
        T_::StaticType().AddOperations({VL_FOR_EACH(VL_OPERATION_ENTRY_, T_, __VA_ARGS__)});
