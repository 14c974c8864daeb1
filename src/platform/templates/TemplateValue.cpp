/*
 * Converts field values between JSON, a neutral TemplateValue and the memory of a reflected field.
 * Reading checks type and range and records the kind in the value; storing later switches on that
 * kind and writes through an untyped address without checking again, so a value must go to the
 * field it was read for. References are kept as paths when read and need a built copy to be
 * resolved, which is why they have a storing function of their own. Saving goes straight from the
 * field to JSON, in the forms that reading accepts, except that numbers JSON cannot hold become
 * null.
 */
#include "platform/templates/TemplateValue.h"

#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vl {

namespace {

using Json = nlohmann::ordered_json;

// Accepts integers and fractions alike. The output is written even when the number is not finite,
// so callers have to look at the result first.
bool Finite(const Json& json, double& out) {
    if (!json.is_number()) return false;
    out = json.get<double>();
    return std::isfinite(out);
}

bool FloatNumber(const Json& json, float& out) {
    double d = 0.0;
    // The range is checked before narrowing, since converting a double beyond the float range is
    // undefined. 1e39 is finite as a double but is refused here.
    if (!Finite(json, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// `count` finite floats, or any count in [least, count] when `least` is lower.
bool Floats(const Json& json, std::size_t least, std::size_t count, TemplateValue& out) {
    // The upper bound also protects the indexing below: floats has four slots, so count must not
    // exceed 4. A bad element further on leaves the earlier slots written.
    if (!json.is_array() || json.size() < least || json.size() > count) return false;
    for (std::size_t i = 0; i < json.size(); ++i)
        if (!FloatNumber(json[i], out.floats[i])) return false;
    return true;
}

// Each text completes "expected ..." and is used for single values and array elements alike.
const char* Expected(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "a whole number";
        case FieldKind::Float: return "a finite number";
        case FieldKind::Double: return "a finite number";
        case FieldKind::String: return "a string";
        case FieldKind::Vector2: return "[x, y]";
        case FieldKind::Vector3: return "[x, y, z]";
        case FieldKind::Quaternion: return "[x, y, z, w] or Euler degrees [x, y, z]";
        case FieldKind::Color: return "[r, g, b] or [r, g, b, a]";
        case FieldKind::Reference: return "a path below the template root, or null";
        case FieldKind::Array: return "an array";
        case FieldKind::Other: break;
    }
    return "nothing (this field cannot be set from a file)";
}

// The kind is set before anything is checked because StoreScalar later chooses the type to write
// by it. Array and Other end in false, so an array inside an array is refused.
bool ReadScalar(const Json& json, FieldKind kind, TemplateValue& out) {
    out.kind = kind;
    switch (kind) {
        case FieldKind::Bool:
            if (!json.is_boolean()) return false;
            out.flag = json.get<bool>();
            return true;
        case FieldKind::Int: {
            double d = 0.0;
            // Whole values pass however they are written: 2.0 and 1e3 are accepted, 2.5 is not.
            // Both int limits are exact as doubles, so the comparison is precise and the cast
            // below stays in range.
            if (!Finite(json, d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max())
                return false;
            out.whole = static_cast<int>(d);
            return true;
        }
        case FieldKind::Float: return FloatNumber(json, out.floats[0]);
        case FieldKind::Double: return Finite(json, out.number);
        case FieldKind::String:
            if (!json.is_string()) return false;
            out.text = json.get<std::string>();
            return true;
        case FieldKind::Vector2: return Floats(json, 2, 2, out);
        case FieldKind::Vector3: return Floats(json, 3, 3, out);
        case FieldKind::Quaternion: {
            if (!Floats(json, 3, 4, out)) return false;
            // The number of elements picks the form: three are Euler degrees, four are the
            // components themselves.
            Quaternion q = json.size() == 3 ? Quaternion::Euler(out.floats[0], out.floats[1], out.floats[2])
                                            : Quaternion(out.floats[0], out.floats[1], out.floats[2], out.floats[3]);
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // Written as a negated "greater than" so that a NaN length is refused too. The
            // division below then brings [0, 0, 0, 2] to [0, 0, 0, 1].
            if (!(length > 1e-6f)) return false;  // no rotation has a zero quaternion
            out.floats = {q.x / length, q.y / length, q.z / length, q.w / length};
            return true;
        }
        case FieldKind::Color:
            // Set before reading, so that three elements leave alpha opaque and a fourth
            // overwrites it: [0.2, 0.4, 0.6] is stored with alpha 1.
            out.floats[3] = 1.0f;
            return Floats(json, 3, 4, out);
        case FieldKind::Reference:
            if (json.is_null()) {
                // Null needs its own flag because an empty text already means the root.
                out.isNullReference = true;
                return true;
            }
            if (!json.is_string()) return false;
            out.text = json.get<std::string>();
            return true;
        case FieldKind::Array:
        case FieldKind::Other: break;
    }
    return false;
}

// The address must point at an object of exactly the type that the value's kind stands for.
// References write nothing here; they go through PointReference.
void StoreScalar(const TemplateValue& v, void* p) {
    const auto& f = v.floats;
    switch (v.kind) {
        case FieldKind::Bool: *static_cast<bool*>(p) = v.flag; break;
        case FieldKind::Int: *static_cast<int*>(p) = v.whole; break;
        case FieldKind::Float: *static_cast<float*>(p) = f[0]; break;
        case FieldKind::Double: *static_cast<double*>(p) = v.number; break;
        case FieldKind::String: *static_cast<std::string*>(p) = v.text; break;
        case FieldKind::Vector2: *static_cast<Vector2*>(p) = {f[0], f[1]}; break;
        case FieldKind::Vector3: *static_cast<Vector3*>(p) = {f[0], f[1], f[2]}; break;
        case FieldKind::Quaternion: *static_cast<Quaternion*>(p) = Quaternion(f[0], f[1], f[2], f[3]); break;
        case FieldKind::Color: *static_cast<Color*>(p) = Color(f[0], f[1], f[2], f[3]); break;
        case FieldKind::Reference:
        case FieldKind::Array:
        case FieldKind::Other: break;
    }
}

Entity* Resolve(Entity& root, const std::string& path) {
    if (path.empty() || path == ".") return &root;
    Transform* found = root.transform().Find(path);
    return found != nullptr ? &found->entity() : nullptr;
}

// A path that finds no entity and an entity that point refuses end the same way: the reference is
// cleared, so it does not keep what the base had set, and the path is handed back for the warning.
bool PointReference(const TemplateValue& v, const ReferenceOps& ops, void* ref, Entity& root, std::string& badPath) {
    if (v.isNullReference) {
        ops.point(ref, nullptr);
        return true;
    }
    Entity* target = Resolve(root, v.text);
    if (target != nullptr && ops.point(ref, target)) return true;
    ops.point(ref, nullptr);
    badPath = v.text;
    return false;
}

Json ScalarJson(const ValueSlot& slot, const Entity& root) {
    const void* p = slot.address;
    // JSON has no NaN or infinity, so such a number becomes null. Reading that null back fails the
    // number check, and the field is then left at the base's value.
    const auto floats = [](std::initializer_list<float> values) {
        Json out = Json::array();
        for (float v : values) out.push_back(std::isfinite(v) ? Json(v) : Json(nullptr));
        return out;
    };
    switch (slot.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(p);
        case FieldKind::Int: return *static_cast<const int*>(p);
        case FieldKind::Float: {
            const float f = *static_cast<const float*>(p);
            // The JSON holds the float as a double, so 0.1f is written as 0.10000000149011612. It
            // reads back as the same float.
            return std::isfinite(f) ? Json(f) : Json(nullptr);
        }
        case FieldKind::Double: {
            const double d = *static_cast<const double*>(p);
            return std::isfinite(d) ? Json(d) : Json(nullptr);
        }
        case FieldKind::String: return *static_cast<const std::string*>(p);
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(p);
            return floats({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(p);
            return floats({v.x, v.y, v.z});
        }
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<const Quaternion*>(p);
            return floats({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(p);
            return floats({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Reference: {
            const Entity* target = slot.reference->entity(p);
            std::string path;
            // The root itself yields an empty string, which is different from the null returned
            // for no target or one outside the root.
            if (target != nullptr && PathBelow(root, *target, path)) return path;
            return nullptr;
        }
        case FieldKind::Array:
        case FieldKind::Other: break;
    }
    return nullptr;
}

}  // namespace

// For an array, a single bad element fails the whole field: [1, "x"] for whole numbers gives
// "element 1: expected a whole number". Indexes in the message count from 0.
bool ReadTemplateValue(const Json& json, const FieldInfo& field, TemplateValue& out, std::string& error) {
    if (field.kind != FieldKind::Array) {
        if (ReadScalar(json, field.kind, out)) return true;
        error = std::string("expected ") + Expected(field.kind);
        return false;
    }
    const FieldKind element = field.array->element;
    if (!json.is_array()) {
        error = std::string("expected an array of ") + Expected(element);
        return false;
    }
    out.kind = FieldKind::Array;
    // An empty array is valid and gives no elements, so storing it empties the field.
    out.elements.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!ReadScalar(json[i], element, out.elements[i])) {
            error = "element " + std::to_string(i) + ": expected " + Expected(element);
            // Drops the elements read so far, so a failed array is not left half filled.
            out.elements.clear();
            return false;
        }
    }
    return true;
}

// Decides which of the two storing functions a field belongs to. Both ApplyTemplateFile passes ask
// it, so a field is handled in exactly one of them.
bool HoldsReferences(const FieldInfo& field) {
    return field.kind == FieldKind::Reference ||
           (field.kind == FieldKind::Array && field.array->element == FieldKind::Reference);
}

void StoreValue(const TemplateValue& value, const FieldInfo& field, Component& component) {
    void* address = field.address(component);
    if (field.kind != FieldKind::Array) {
        StoreScalar(value, address);
        return;
    }
    const ArrayOps& ops = *field.array;
    // The file's array replaces the field's instead of merging with it: a base with three elements
    // and a file with [5] leaves one. Element addresses are taken after the resize, as resizing a
    // vector may move its storage.
    ops.resize(address, value.elements.size());
    for (std::size_t i = 0; i < value.elements.size(); ++i) StoreScalar(value.elements[i], ops.at(address, i));
}

bool StoreReferences(const TemplateValue& value, const FieldInfo& field, Component& component, Entity& root,
                     std::string& badPath) {
    void* address = field.address(component);
    if (field.kind == FieldKind::Reference) return PointReference(value, *field.reference, address, root, badPath);
    bool allFound = true;
    const ArrayOps& ops = *field.array;
    ops.resize(address, value.elements.size());
    // Goes on after a miss, so the other elements are still pointed at their entities. Only the
    // first bad path is kept; the local string stops later ones from overwriting it.
    for (std::size_t i = 0; i < value.elements.size(); ++i) {
        std::string bad;
        if (!PointReference(value.elements[i], *ops.reference, ops.at(address, i), root, bad) && allFound) {
            badPath = bad;
            allFound = false;
        }
    }
    return allFound;
}

// Climbs from the entity and puts each name in front: for Tip under Gun under the root, the path
// is "Tip", then "Gun/Tip", and the root ends the walk without adding its own name. When the top
// is reached first, path holds names that must not be used.
bool PathBelow(const Entity& root, const Entity& entity, std::string& path) {
    path.clear();
    for (const Transform* t = &entity.transform(); t != nullptr; t = t->parent()) {
        if (t == &root.transform()) return true;
        path = path.empty() ? t->entity().name() : t->entity().name() + "/" + path;
    }
    return false;
}

Json FieldJson(const FieldInfo& field, Component& component, const Entity& root) {
    if (field.kind != FieldKind::Array) return ScalarJson(field.Slot(component), root);
    void* vector = field.address(component);
    const ArrayOps& ops = *field.array;
    Json out = Json::array();
    // Each element gets a slot made from the array's element kind and reference operations, so
    // ScalarJson treats it like a single field.
    for (std::size_t i = 0; i < ops.size(vector); ++i)
        out.push_back(ScalarJson({ops.element, ops.reference, ops.at(vector, i)}, root));
    return out;
}

}  // namespace vl
