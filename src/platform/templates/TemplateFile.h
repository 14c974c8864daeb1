// Template files: a registered base template plus field values by name, read through reflection.
//
//   {
//     "base": "Mercenary",
//     "components": {
//       "EnemyHealth":   {"Health": 150},
//       "Gun/NewWeapon": {"GunDamage": 12, "Muzzle": "Gun/Tip", "Spread": [0.5, 1.5]}
//     }
//   }
//
// A key is a component type, or a path of child names below the root and the type; a type the
// copy lacks is added. References are paths below the root ("" is the root), resolved once the
// whole copy is built. Every problem is one warning naming the file and the field; the rest is
// built.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/templates/TemplateValue.h"

namespace vl {

class Entity;
class TemplateRegistry;

struct TemplateSource {
    std::string name;  // the template's name: the file's name without ".json"
    std::string path;  // where it is kept, for messages and for saving
    std::string text;
};

struct TemplateFileLimits {
    std::size_t maxBytes = std::size_t{1} << 20;  // bytes; a template is a few hundred
    int maxDepth = 16;                            // arrays and objects inside each other
};

struct FieldSetting {
    const FieldInfo* field = nullptr;
    TemplateValue value;
};

struct ComponentSetting {
    std::string key;         // as written: "Gun/NewWeapon"
    std::string entityPath;  // "Gun"; empty for the root
    const TypeInfo* type = nullptr;
    std::vector<FieldSetting> fields;
};

struct TemplateFile {
    std::string name;
    std::string path;
    std::string base;
    std::vector<ComponentSetting> components;
    bool readable = false;  // false when nothing can be built from it
};

// Each problem logs one warning: "Templates: PATH: what".
[[nodiscard]] TemplateFile ReadTemplateFile(const TemplateSource& source, const TemplateFileLimits& limits = {});

// Sets the file's values on `root`, a freshly built copy of its base. Problems that only a copy
// shows (a child that is missing, a reference path that names nothing) are logged when `report`.
void ApplyTemplateFile(const TemplateFile& file, Entity& root, bool report);

class TemplateFiles {
public:
    // Registers every readable file as a template, files that are others' bases first. A file
    // whose base is unknown (or leads back to itself) logs one line and is not registered, nor is
    // one named like a template built in code. Returns how many were registered.
    static int Register(TemplateRegistry& registry, const std::vector<TemplateSource>& sources);
    // Every "*.json" in the folder, read under the limits.
    static int RegisterFolder(TemplateRegistry& registry, const std::string& folder);
    [[nodiscard]] static bool ReadSource(const std::string& path, TemplateSource& out);
};

}  // namespace vl
