// Tuning in the running game: the fields a player changed on a template's copy (in the inspector)
// are noted, and written back to the template's file, which is then read again.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Ref.h"

namespace vl {

class Component;
class Entity;
class TemplateRegistry;
struct FieldInfo;

struct TemplateEdit {
    std::string key;    // the component as a template file names it: "Gun/NewWeapon"
    std::string field;  // "GunDamage"
    nlohmann::ordered_json value;
};

// Merges the edits into the file's "components", keeping everything else and the order of what was
// there, and replaces the file atomically. False with `error`, and the file as it was, when it
// cannot be read as a template file or written.
bool SaveTemplateEdits(const std::string& path, const std::vector<TemplateEdit>& edits, std::string& error);

class TemplateEditLog {
public:
    // The root of the copy of a file template that `entity` belongs to; null when none.
    [[nodiscard]] static Entity* TemplateRoot(Entity& entity, const TemplateRegistry& registry);

    void Note(Component& component, const FieldInfo& field);
    // Edits noted on the copy that `entity` belongs to, as they would be written.
    [[nodiscard]] std::vector<TemplateEdit> EditsOf(Entity& entity, const TemplateRegistry& registry) const;
    // Writes them to the template's file and registers the template again from it, so the next copy
    // has them; false with `message` saying why not. `message` names the file either way.
    bool Save(Entity& entity, TemplateRegistry& registry, std::string& message);

private:
    struct Noted {
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };
    std::vector<Noted> noted_;
};

}  // namespace vl
