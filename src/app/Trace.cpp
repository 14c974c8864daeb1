/*
 * Resolves trace expressions against a scene, then writes their current values as one JSON object
 * per call. Bind turns each expression into a Term holding the entity, component and field it
 * found, plus the names it found them by. AppendLine visits the terms in order, and AppendValue
 * has Refresh look up again whatever has gone since the last call. A value that cannot be found is
 * written as null, so the keys stay the same from line to line. Bind comes first, and its scene
 * must stay alive because the tracer keeps a pointer to it.
 */
#include "app/Trace.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/JsonText.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace vl {
namespace {

constexpr std::string_view kActiveSuffix = ".active";

// The numbers are offsets from Target::Position, so the enum must list its transform targets in
// this order: rotation is Position + 2, which has to be Target::Rotation.
constexpr std::pair<std::string_view, int> kTransformMembers[] = {
    {"position", 0},    {"localPosition", 1},    {"rotation", 2},   {"localRotation", 3},
    {"eulerAngles", 4}, {"localEulerAngles", 5}, {"localScale", 6},
};

// The component of exactly that type name first, else the first one derived from a type of that name.
Component* FindComponent(const Entity& entity, std::string_view typeName) {
    if (Component* exact = entity.GetByTypeName(typeName)) return exact;
    for (const auto& c : entity.components())
        if (!c->IsDestroyed() && c->GetType().IsA(typeName)) return c.get();
    return nullptr;
}

// Used in error messages. Transform is written by hand because Resolve matches it by name and does
// not ask FindComponent for it.
std::string ComponentList(const Entity& entity) {
    std::string names = "Transform";
    for (const auto& c : entity.components()) {
        if (c->IsDestroyed()) continue;
        names += ", ";
        names += c->GetType().Name();
    }
    return names;
}

// Lists the type's own fields before those of its bases, leaving out the kind Resolve refuses. The
// entry enabled is added because Resolve accepts it on a component without a field of that name.
std::string FieldList(const TypeInfo& type) {
    std::string names;
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        for (const FieldInfo& f : t->Fields()) {
            if (f.kind == FieldKind::Other) continue;
            names += names.empty() ? "" : ", ";
            names += f.name;
        }
    }
    names += names.empty() ? "enabled" : ", enabled";
    return names;
}

}  // namespace

// All or nothing: the first expression that fails clears the terms already made and puts its text
// in front of the reason from Resolve.
bool Tracer::Bind(Scene& scene, std::span<const std::string> expressions, std::string& error) {
    scene_ = &scene;
    terms_.clear();
    terms_.reserve(expressions.size());
    for (const std::string& expression : expressions) {
        Term term;
        if (!Resolve(scene, expression, term, error)) {
            error = "--trace " + expression + ": " + error;
            terms_.clear();
            return false;
        }
        // Quoted and escaped once here, so AppendLine can paste the key unchanged every time.
        term.key = nlohmann::json(expression).dump();
        terms_.push_back(std::move(term));
    }
    return true;
}

// Tries the component reading first, then Entity.active, and at the end only works out which error
// fits. In Room/Door/Lever.speed the last slash gives the entity Room/Door, and the first dot
// after it gives the type Lever and the member speed.
bool Tracer::Resolve(Scene& scene, std::string_view expression, Term& term, std::string& error) {
    const std::size_t slash = expression.rfind('/');
    const std::string sceneName = "'" + scene.name() + "'";

    // Entity/Component.member, the entity being everything before the last '/'.
    if (slash != std::string_view::npos) {
        const std::string entityPath(expression.substr(0, slash));
        const std::string_view tail = expression.substr(slash + 1);
        const std::size_t dot = tail.find('.');
        const std::string typeName(tail.substr(0, dot));
        Entity* entity = scene.FindEntity(entityPath, true);
        const bool isTransform = typeName == "Transform";
        Component* component = entity != nullptr && !isTransform ? FindComponent(*entity, typeName) : nullptr;
        // When the entity or component is not found, control falls through to the .active reading,
        // and the message is chosen after that.
        if (entity != nullptr && (isTransform || component != nullptr)) {
            if (dot == std::string_view::npos || dot + 1 == tail.size()) {
                error = "name a member after '" + typeName + ".'";
                return false;
            }
            const std::string member(tail.substr(dot + 1));
            term.entityPath = entityPath;
            term.entity = entity;
            term.fieldName = member;
            if (isTransform) {
                for (const auto& [name, index] : kTransformMembers) {
                    if (name == member) {
                        term.target = static_cast<Target>(static_cast<int>(Target::Position) + index);
                        return true;
                    }
                }
                error = "Transform has no member '" + member +
                        "' (position, localPosition, rotation, localRotation, eulerAngles, localEulerAngles, "
                        "localScale)";
                return false;
            }
            term.typeName = typeName;
            term.component = component;
            // A declared field wins over the built-in members below, even one named enabled or
            // velocity.
            const FieldInfo* field = component->GetType().FindField(member);
            if (field != nullptr && field->kind != FieldKind::Other) {
                term.target = Target::Field;
                term.field = field;
                return true;
            }
            if (field == nullptr && member == "enabled") {
                term.target = Target::Enabled;
                return true;
            }
            if (field == nullptr && dynamic_cast<Rigidbody*>(component) != nullptr &&
                (member == "velocity" || member == "angularVelocity")) {
                term.target = member == "velocity" ? Target::Velocity : Target::AngularVelocity;
                return true;
            }
            error = field != nullptr ? typeName + "." + member + " has a type that cannot be traced"
                                     : typeName + " has no field '" + member + "' (fields: " +
                                           FieldList(component->GetType()) + ")";
            // "Holder/Gauge.active" may still name a child entity called Gauge.
            const std::string childPath(expression.substr(0, expression.size() - kActiveSuffix.size()));
            if (member != "active" || scene.FindEntity(childPath, true) == nullptr) return false;
            // Drops the names and component of the first reading; a typeName left behind would
            // make Refresh insist on that component.
            term = Term{};
        }
    }

    // Entity.active: the entity is everything before the suffix, slashes included.
    if (expression.ends_with(kActiveSuffix) && expression.size() > kActiveSuffix.size()) {
        const std::string entityPath(expression.substr(0, expression.size() - kActiveSuffix.size()));
        if (Entity* entity = scene.FindEntity(entityPath, true)) {
            term.entityPath = entityPath;
            term.entity = entity;
            term.target = Target::Active;
            return true;
        }
        if (slash == std::string_view::npos) {
            error = "no entity '" + entityPath + "' in scene " + sceneName;
            return false;
        }
    }

    if (slash == std::string_view::npos) {
        error = "expected Entity/Component.field, Entity/Transform.position or Entity.active";
        return false;
    }
    const std::string entityPath(expression.substr(0, slash));
    // Looks the entity up by the part before the slash to tell a missing entity from a missing
    // component.
    const Entity* entity = scene.FindEntity(entityPath, true);
    if (entity == nullptr) {
        error = "no entity '" + entityPath + "' in scene " + sceneName;
        return false;
    }
    const std::string_view tail = expression.substr(slash + 1);
    error = "entity '" + entityPath + "' has no component '" + std::string(tail.substr(0, tail.find('.'))) +
            "' (it has " + ComponentList(*entity) + ")";
    return false;
}

// Returns false while something is missing but keeps the names, so a later call tries again and
// picks up a new entity at the same path.
bool Tracer::Refresh(Term& term) {
    if (!term.entity) {
        // The old component belonged to the entity that is gone, so it must not be paired with the
        // new one.
        term.component.Reset();
        Entity* entity = scene_->FindEntity(term.entityPath, true);
        if (entity == nullptr) return false;
        term.entity = entity;
    }
    // Transform members and .active leave typeName empty and need the entity alone.
    if (term.typeName.empty()) return true;
    if (!term.component) {
        Component* component = FindComponent(*term.entity, term.typeName);
        if (component == nullptr) return false;
        // The replacement may be another derived type: look its field up afresh.
        if (term.target == Target::Field) {
            const FieldInfo* field = component->GetType().FindField(term.fieldName);
            if (field == nullptr || field->kind == FieldKind::Other) return false;
            term.field = field;
        }
        // Set last: if it were stored before the field check, the next call would take a failed
        // lookup as done and use the old field with the new component.
        term.component = component;
    }
    return true;
}

void Tracer::AppendValue(Term& term, std::string& out) {
    if (!Refresh(term)) {
        out += "null";
        return;
    }
    const Transform& t = term.entity->transform();
    switch (term.target) {
        case Target::Field: out += FieldToJson(*term.field, *term.component); break;
        case Target::Enabled: out += term.component->enabled() ? "true" : "false"; break;
        case Target::Active: out += term.entity->activeInHierarchy() ? "true" : "false"; break;
        case Target::Position: json_text::AppendVector(out, t.position()); break;
        case Target::LocalPosition: json_text::AppendVector(out, t.localPosition()); break;
        case Target::Rotation: json_text::AppendQuaternion(out, t.rotation()); break;
        case Target::LocalRotation: json_text::AppendQuaternion(out, t.localRotation()); break;
        case Target::EulerAngles: json_text::AppendVector(out, t.eulerAngles()); break;
        case Target::LocalEulerAngles: json_text::AppendVector(out, t.localEulerAngles()); break;
        case Target::LocalScale: json_text::AppendVector(out, t.localScale()); break;
        case Target::Velocity:
        case Target::AngularVelocity: {
            // Refresh finds a replacement by type name only, so the cast is repeated here; a
            // component that is no Rigidbody gives null.
            const auto* body = dynamic_cast<const Rigidbody*>(term.component.Get());
            if (body == nullptr) out += "null";
            else if (term.target == Target::Velocity) json_text::AppendVector(out, body->velocity());
            else json_text::AppendVector(out, body->angularVelocity());
            break;
        }
    }
}

// Appends without clearing out or ending the line; both are left to the caller. Frame 3 with the
// single term Lamp.active gives {"frame":3,"Lamp.active":true} while that entity is active.
void Tracer::AppendLine(int frame, std::string& out) {
    out += "{\"frame\":";
    out += std::to_string(frame);
    for (Term& term : terms_) {
        out += ',';
        out += term.key;
        out += ':';
        AppendValue(term, out);
    }
    out += '}';
}

}  // namespace vl
