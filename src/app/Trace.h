// Trace output: values named by expressions, printed as one JSON object per frame.
//
//   Entity/Component.field    a reflected field (or "enabled") of a component, by type name
//   Entity/Transform.member   position, localPosition, rotation, localRotation, eulerAngles,
//                             localEulerAngles, localScale
//   Entity.active             whether the entity is active in the hierarchy
// Entity is a name or a path from a root ("Player/Camera"). Quaternions print as [x, y, z, w].
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace vl {

class Component;
class Entity;
class Scene;
struct FieldInfo;

class Tracer {
public:
    // Resolves every expression against the scene; false with a message naming the first bad one.
    bool Bind(Scene& scene, std::span<const std::string> expressions, std::string& error);
    // {"frame":N,"<expr>":value,...} in the order given, without a newline. A traced object that
    // has gone (destroyed, or its scene replaced) is looked up again by path and reads null meanwhile.
    void AppendLine(int frame, std::string& out);
    [[nodiscard]] bool empty() const { return terms_.empty(); }

private:
    enum class Target {
        Field,
        Enabled,
        Active,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        EulerAngles,
        LocalEulerAngles,
        LocalScale,
        Velocity,         // a rigid body's, which it keeps in the physics world rather than a field
        AngularVelocity,
    };
    struct Term {
        std::string key;         // the expression as a JSON string
        std::string entityPath;
        std::string typeName;    // empty for entity and transform terms
        std::string fieldName;
        Target target = Target::Field;
        Ref<Entity> entity;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };

    static bool Resolve(Scene& scene, std::string_view expression, Term& term, std::string& error);
    bool Refresh(Term& term);
    void AppendValue(Term& term, std::string& out);

    Scene* scene_ = nullptr;
    std::vector<Term> terms_;
};

}  // namespace vl
