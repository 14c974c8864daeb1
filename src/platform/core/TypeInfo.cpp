/*
 * Keeps one table of component types by name, answers questions about a type's fields, operations
 * and bases, and writes field values as JSON. AddFields and AddOperations append to a TypeInfo and
 * then call Register, which puts it in the table by pointer, so a registered TypeInfo must stay
 * alive. Look-ups on a type climb its base_ chain. For JSON, a field becomes a ValueSlot, a kind
 * with an address, and the kind alone decides how ValueToJson reads that memory.
 */
#include "platform/core/TypeInfo.h"

#include "platform/core/Component.h"
#include "platform/core/JsonText.h"

#include <cmath>
#include <map>

namespace vl {

namespace {

struct TypeEntry {
    const TypeInfo* type = nullptr;
    bool ambiguous = false;
};

// A function-local static: types register from static initialisers in any order.
std::map<std::string, TypeEntry, std::less<>>& TypeTable() {
    static std::map<std::string, TypeEntry, std::less<>> table;
    return table;
}

}  // namespace

void ComponentTypes::Add(const TypeInfo& type) {
    // Indexing creates an empty entry on the first use of a name. The same type may come again,
    // since fields and operations register separately, and changes nothing. A different type sets
    // the flag for good, as nothing clears it.
    TypeEntry& entry = TypeTable()[type.Name()];
    if (entry.type == nullptr) entry.type = &type;
    else if (entry.type != &type) entry.ambiguous = true;
}

const TypeInfo* ComponentTypes::Find(std::string_view name) {
    const auto& table = TypeTable();
    const auto it = table.find(name);
    return it == table.end() || it->second.ambiguous ? nullptr : it->second.type;
}

bool ComponentTypes::IsAmbiguous(std::string_view name) {
    const auto& table = TypeTable();
    const auto it = table.find(name);
    return it != table.end() && it->second.ambiguous;
}

bool TypeInfo::Register() {
    ComponentTypes::Add(*this);
    return true;
}

// The nearest type wins, so a derived field hides a base field of the same name. The result points
// into fields_, and a later AddFields on that type may move it.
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

// Compares names along the chain without asking the table, so it also works for a name that is
// ambiguous there.
bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_)
        if (type->name_ == typeName) return true;
    return false;
}

bool TypeInfo::AddFields(std::initializer_list<FieldInfo> fields) {
    fields_.insert(fields_.end(), fields.begin(), fields.end());
    return Register();
}

bool TypeInfo::AddOperations(std::initializer_list<OperationInfo> operations) {
    operations_.insert(operations_.end(), operations.begin(), operations.end());
    return Register();
}

// Puts each parent's name in front while climbing: Gun under Camera under Player grows from "Gun"
// to "Camera/Gun" to "Player/Camera/Gun".
std::string EntityPath(const Entity& entity) {
    std::string path = entity.name();
    for (const Transform* t = entity.transform().parent(); t != nullptr; t = t->parent())
        path = t->entity().name() + "/" + path;
    return path;
}

std::string FieldToJson(const FieldInfo& field, Component& component) {
    if (field.kind != FieldKind::Array) return ValueToJson(field.Slot(component));
    void* vector = field.address(component);
    const ArrayOps& ops = *field.array;
    std::string out = "[";
    for (std::size_t i = 0; i < ops.size(vector); ++i) {
        if (i > 0) out += ',';
        // Elements take their kind and reference ops from ArrayOps, because the field's own kind
        // is just Array.
        out += ValueToJson({ops.element, ops.reference, ops.at(vector, i)});
    }
    out += ']';
    return out;
}

std::string ValueToJson(const ValueSlot& slot) {
    using namespace json_text;
    std::string out;
    void* p = slot.address;
    switch (slot.kind) {        case FieldKind::Bool: out = *static_cast<bool*>(p) ? "true" : "false"; break;
        // Int-sized enums carry this kind too, so they are written as their number.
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
        case FieldKind::Reference: {
            const Entity* target = slot.reference->entity(p);
            // An empty or destroyed reference gives a null target, which EntityPath could not
            // take.
            if (target != nullptr) AppendString(out, EntityPath(*target));
            else out = "null";
            break;
        }
        // FieldToJson expands arrays before it gets here, so an Array slot passed in directly
        // reads as null.
        case FieldKind::Array:
        case FieldKind::Other: out = "null"; break;
    }
    return out;
}

}  // namespace vl
