/*
 * Stores builders by name and runs them to spawn entities in the current scene. Spawn by name
 * finds the template in the current engine's registry and passes it to the other overload. That
 * one creates a root entity, lets the builder fill it in and sets its pose, all inside one scene
 * batch.
 */
#include "platform/core/Template.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace vl {

void TemplateRegistry::Register(std::string name, TemplateBuilder build, std::string file) {
    if (!build) {
        Log::Warn("Templates: '" + name + "' has no builder; not registered");
        return;
    }
    // The right side of the assignment is evaluated first and moves name away, so the map key
    // needs a copy of its own.
    std::string key = name;
    templates_[std::move(key)] = Template{std::move(name), std::move(build), std::move(file)};
}

const Template* TemplateRegistry::Find(std::string_view name) const {
    const auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

void Templates::Register(std::string name, TemplateBuilder build) {
    Engine::Current().templates().Register(std::move(name), std::move(build));
}

const Template* Templates::Find(std::string_view name) { return Engine::Current().templates().Find(name); }

Entity* Spawn(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
              Transform* parent) {
    const Template* tmpl = Templates::Find(templateName);
    if (tmpl == nullptr) {
        Log::Warn("Spawn: no template named '" + std::string(templateName) + "'");
        return nullptr;
    }
    return Spawn(*tmpl, position, rotation, parent);
}

Entity* Spawn(const Template& tmpl, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    Scene& scene = Scene::Current();
    scene.BeginBatch();
    Entity& root = scene.CreateEntity(tmpl.name, parent);
    root.SetTemplateName(tmpl.name);
    // Posed before the build as well, so the builder can already read where the root stands.
    root.transform().SetPositionAndRotation(position, rotation);
    tmpl.build(root);
    // The builder may have moved the root; the spawn pose wins.
    root.transform().SetPositionAndRotation(position, rotation);
    scene.EndBatch();
    // A builder can destroy its own root, so callers must expect null even for a template that
    // exists.
    return root.IsDestroyed() ? nullptr : &root;
}

}  // namespace vl
