/*
 * Remembers which component fields were edited and writes their current values into the template
 * file the edited copy came from. Note records a component and field without the value; Save finds
 * the copy's root, has EditsOf read the values, merges them into the JSON through
 * SaveTemplateEdits and registers the file again. Entries leave the log after that last step
 * succeeds, so a failed Save can be repeated.
 */
#include "platform/templates/TemplateEdits.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/store/Files.h"
#include "platform/store/JsonFile.h"
#include "platform/templates/TemplateFile.h"
#include "platform/templates/TemplateValue.h"

namespace vl {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

bool SaveTemplateEdits(const std::string& path, const std::vector<TemplateEdit>& edits, std::string& error) {
    const TemplateFileLimits limits;
    auto doc = JsonFile::Read<Json>(path, {limits.maxBytes, limits.maxDepth});
    if (!doc.ok()) {
        error = doc.error + "; not saved";
        return false;
    }
    Json& file = doc.value;
    if (!file.is_object() || !file.contains("base")) {
        error = path + ": not a template file; not saved";
        return false;
    }
    if (!file.contains("components") || !file["components"].is_object()) file["components"] = Json::object();
    Json& components = file["components"];
    for (const TemplateEdit& edit : edits) {
        Json& members = components[edit.key];
        if (!members.is_object()) members = Json::object();
        // Merges into the parsed document, so members that were not edited stay. When two edits
        // name the same key and field, the later one wins.
        members[edit.field] = edit.value;
    }
    if (!Files::WriteAtomic(path, file.dump(2) + "\n")) {
        error = path + ": could not be written; not saved";
        return false;
    }
    return true;
}

Entity* TemplateEditLog::TemplateRoot(Entity& entity, const TemplateRegistry& registry) {
    // Starts at the entity itself and climbs to the nearest one whose template has a file; a
    // template without a file is passed over, and the search goes on upwards.
    for (Transform* t = &entity.transform(); t != nullptr; t = t->parent()) {
        Entity& e = t->entity();
        if (e.templateName().empty()) continue;
        const Template* tmpl = registry.Find(e.templateName());
        if (tmpl != nullptr && !tmpl->file.empty()) return &e;
    }
    return nullptr;
}

void TemplateEditLog::Note(Component& component, const FieldInfo& field) {
    for (const Noted& n : noted_)
        if (n.component.Get() == &component && n.field == &field) return;
    noted_.push_back({Ref<Component>(component), &field});
}

std::vector<TemplateEdit> TemplateEditLog::EditsOf(Entity& entity, const TemplateRegistry& registry) const {
    std::vector<TemplateEdit> edits;
    Entity* root = TemplateRoot(entity, registry);
    if (root == nullptr) return edits;
    for (const Noted& n : noted_) {
        Component* c = n.component.Get();
        std::string path;
        // Skips components that are gone and those outside this copy, since one log can hold edits
        // to several.
        if (c == nullptr || !PathBelow(*root, c->entity(), path)) continue;
        const std::string type = c->GetType().Name();
        // With path "Arm" and type "Light" the key is "Arm/Light"; an empty path gives "Light".
        edits.push_back({path.empty() ? type : path + "/" + type, n.field->name, FieldJson(*n.field, *c, *root)});
    }
    return edits;
}

bool TemplateEditLog::Save(Entity& entity, TemplateRegistry& registry, std::string& message) {
    Entity* root = TemplateRoot(entity, registry);
    if (root == nullptr) {
        message = "'" + entity.name() + "' is not part of a copy of a template file";
        return false;
    }
    const Template* tmpl = registry.Find(root->templateName());
    const std::string path = tmpl->file;
    const std::string name = tmpl->name;
    const std::vector<TemplateEdit> edits = EditsOf(entity, registry);
    if (edits.empty()) {
        message = path + ": nothing changed";
        return false;
    }
    if (!SaveTemplateEdits(path, edits, message)) return false;
    TemplateSource source;
    // The file is already written here, so a failure is reported as saved but not read back. One
    // source goes in, hence exactly 1 is expected.
    if (!TemplateFiles::ReadSource(path, source) || TemplateFiles::Register(registry, {source}) != 1) {
        message = path + ": saved, but it could not be read back";
        return false;
    }
    // Drops what was just saved, along with entries whose component is gone; edits to other copies
    // stay for their own Save.
    std::erase_if(noted_, [&](const Noted& n) {
        Component* c = n.component.Get();
        return c == nullptr || c->entity().transform().IsChildOf(root->transform()) || &c->entity() == root;
    });
    message = path + ": saved " + std::to_string(edits.size()) + (edits.size() == 1 ? " field" : " fields");
    return true;
}

}  // namespace vl
