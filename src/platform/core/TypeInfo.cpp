#include "platform/core/TypeInfo.h"

#include "platform/core/JsonText.h"

#include <cmath>

namespace vl {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_) {
        for (const FieldInfo& field : type->fields_)
            if (field.name == name) return &field;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_) {
        for (const OperationInfo& op : type->operations_)
            if (op.name == name) return &op;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_)
        if (type == &other) return true;
    return false;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_)
        if (type->name_ == typeName) return true;
    return false;
}

bool TypeInfo::AddFields(std::initializer_list<FieldInfo> fields) {
    fields_.insert(fields_.end(), fields.begin(), fields.end());
    return true;
}

bool TypeInfo::AddOperations(std::initializer_list<OperationInfo> operations) {
    operations_.insert(operations_.end(), operations.begin(), operations.end());
    return true;
}

std::string FieldToJson(const FieldInfo& field, Component& component) {
    using namespace json_text;
    std::string out;
    void* p = field.address(component);
    switch (field.kind) {
        case FieldKind::Bool: out = *static_cast<bool*>(p) ? "true" : "false"; break;
        case FieldKind::Int: out = std::to_string(*static_cast<int*>(p)); break;
        case FieldKind::Float: AppendFloat(out, *static_cast<float*>(p)); break;
        case FieldKind::Double: AppendNumber(out, *static_cast<double*>(p)); break;
        case FieldKind::String: AppendString(out, *static_cast<std::string*>(p)); break;
        case FieldKind::Vector2: {
            const auto& v = *static_cast<Vector2*>(p);
            AppendFloats(out, {v.x, v.y});
            break;
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<Vector3*>(p);
            AppendFloats(out, {v.x, v.y, v.z});
            break;
        }
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<Quaternion*>(p);
            AppendFloats(out, {q.x, q.y, q.z, q.w});
            break;
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<Color*>(p);
            AppendFloats(out, {c.r, c.g, c.b, c.a});
            break;
        }
        case FieldKind::Other: out = "null"; break;
    }
    return out;
}

}  // namespace vl
