// Templates: named prototypes whose builder makes a fresh copy (its own components and state) on each spawn.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class Entity;
class Transform;

// Fills in a freshly created root entity: components, children, tuning values.
using TemplateBuilder = std::function<void(Entity& root)>;

struct Template {
    std::string name;
    TemplateBuilder build;
    std::string file;  // the template file it was read from; empty for one built in code
};

// Templates registered with the current engine.
class Templates {
public:
    static void Register(std::string name, TemplateBuilder build);
    [[nodiscard]] static const Template* Find(std::string_view name);
    [[nodiscard]] static bool Exists(std::string_view name) { return Find(name) != nullptr; }
};

// Spawns a copy at a world pose, optionally under a parent; creation ticks run once it is built.
// An unknown template name logs one line and spawns nothing.
Entity* Spawn(std::string_view templateName, const Vector3& position = {}, const Quaternion& rotation = {},
              Transform* parent = nullptr);
Entity* Spawn(const Template& tmpl, const Vector3& position = {}, const Quaternion& rotation = {},
              Transform* parent = nullptr);

class TemplateRegistry {
public:
    // Registering a name again replaces the template.
    void Register(std::string name, TemplateBuilder build, std::string file = {});
    [[nodiscard]] const Template* Find(std::string_view name) const;

private:
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace vl
