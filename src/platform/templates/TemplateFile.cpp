/*
 * Turns JSON template text into registered templates that build a base and then lay the file's
 * field values over it. At registration, text is parsed, component and field names are looked up
 * through reflection, values are converted, and files are registered with bases first. At build
 * time, the registered function builds the base on the root and applies the settings kept from
 * that reading. The parsed file is const from then on and is shared with the function that uses
 * it. Component types must be known before files are read, because a name not found then is
 * dropped from the settings.
 */
#include "platform/templates/TemplateFile.h"

#include <algorithm>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Recycler.h"
#include "platform/core/Template.h"
#include "platform/store/Files.h"
#include "platform/store/JsonFile.h"

namespace vl {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxBaseChain = 32;  // variants of variants; deeper is a loop

void Warn(const std::string& path, const std::string& what) { Log::Warn("Templates: " + path + ": " + what); }

bool Parse(const TemplateSource& source, const TemplateFileLimits& limits, Json& out) {
    auto doc = JsonFile::Parse<Json>(source.text, {limits.maxBytes, limits.maxDepth});
    if (!doc.ok()) {
        Warn(source.path, doc.error + "; not read");
        return false;
    }
    out = std::move(doc.value);
    return true;
}

// Keys come from the file: a long or odd one is quoted short.
std::string Short(const std::string& name) {
    constexpr std::size_t kNameBytes = 64;
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // and count as control characters.
    const bool plain = name.size() <= kNameBytes && std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    });
    return plain ? name : Log::Quote(name, kNameBytes);
}

// A null type in the result tells the caller to drop the whole component, while a bad field costs
// just that field.
ComponentSetting ReadComponent(const std::string& path, const std::string& key, const Json& members) {
    ComponentSetting setting;
    setting.key = Short(key);
    // The last slash splits the key, so "Body/Gun/NewWeapon" gives the path "Body/Gun" and the
    // type "NewWeapon". With no slash, or with its only slash in front, the path stays empty and
    // means the root.
    const std::size_t slash = key.rfind('/');
    const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
    if (slash != std::string::npos) setting.entityPath = key.substr(0, slash);
    setting.type = ComponentTypes::Find(typeName);
    if (setting.type == nullptr) {
        Warn(path, setting.key + ": " +
                       (ComponentTypes::IsAmbiguous(typeName) ? "two component types have this name"
                                                              : "unknown component type") +
                       "; skipped");
        return setting;
    }
    if (!members.is_object()) {
        Warn(path, setting.key + ": expected an object of field values, got " + JsonFile::Describe(members) + "; skipped");
        setting.type = nullptr;
        return setting;
    }
    for (const auto& [name, json] : members.items()) {
        const std::string where = setting.key + "." + Short(name) + ": ";
        const FieldInfo* field = setting.type->FindField(name);
        if (field == nullptr) {
            Warn(path, where + "unknown field; skipped");
            continue;
        }
        // The setting keeps a pointer to the reflected field, so building a copy needs no lookup
        // by field name.
        FieldSetting value{field, {}};
        std::string error;
        if (!ReadTemplateValue(json, *field, value.value, error)) {
            Warn(path, where + error + ", got " + JsonFile::Describe(json) + "; left at the base's value");
            continue;
        }
        setting.fields.push_back(std::move(value));
    }
    return setting;
}

// A component of a derived type satisfies the request, so a key naming a base class changes the
// component already there instead of adding a second. The first match wins, and destroyed
// components are passed over. The caller checks for null.
Component* FindOrAdd(Entity& entity, const TypeInfo& type) {
    for (const auto& c : entity.components())
        if (!c->IsDestroyed() && c->GetType().IsA(type)) return c.get();
    return entity.AddByType(type);
}

// Captured by value in the build function. The flag sits behind a shared pointer so that copies of
// the function share it, and so that the lambda's const call operator can still set it.
struct Registered {
    std::shared_ptr<const TemplateFile> file;
    std::shared_ptr<bool> reported = std::make_shared<bool>(false);
};

}  // namespace

TemplateFile ReadTemplateFile(const TemplateSource& source, const TemplateFileLimits& limits) {
    TemplateFile file;
    file.name = source.name;
    file.path = source.path;
    Json json;
    // The early returns leave readable false, which is how Register knows to drop the file.
    if (!Parse(source, limits, json)) return file;
    if (!json.is_object()) {
        Warn(source.path, "expected an object with \"base\" and \"components\", got " + JsonFile::Describe(json));
        return file;
    }
    for (const auto& [member, value] : json.items()) {
        if (member == "base") {
            // A base that is empty or not a string leaves file.base empty. The check comes after
            // the loop, so the members may stand in any order.
            if (value.is_string() && !value.get<std::string>().empty()) file.base = value.get<std::string>();
        } else if (member == "components") {
            if (!value.is_object()) {
                Warn(source.path, "\"components\": expected an object, got " + JsonFile::Describe(value) + "; none set");
                continue;
            }
            for (const auto& [key, members] : value.items()) {
                ComponentSetting setting = ReadComponent(source.path, key, members);
                if (setting.type != nullptr) file.components.push_back(std::move(setting));
            }
        } else {
            Warn(source.path, Log::Quote(member) + ": unknown member; skipped");
        }
    }
    if (file.base.empty()) {
        Warn(source.path, "no \"base\" template named; not registered");
        return file;
    }
    file.readable = true;
    return file;
}

// Expects the base's children to exist on the root already: a missing component is added, a
// missing child is not.
void ApplyTemplateFile(const TemplateFile& file, Entity& root, bool report) {
    // Plain values first (adding components as needed), then references, so a reference may point
    // at anything the file itself added.
    // Recycled storage: a template file applied to every spawned shot takes nothing from the heap.
    using Resolved = std::pair<const ComponentSetting*, Component*>;
    // Pairs each setting with the component found for it, so the second pass does not search
    // again. A setting whose child is missing gets no pair, and its references are skipped along
    // with its plain values.
    std::vector<Resolved, recycler::Allocator<Resolved>> resolved;
    for (const ComponentSetting& setting : file.components) {
        Entity* entity = &root;
        if (!setting.entityPath.empty()) {
            Transform* child = root.transform().Find(setting.entityPath);
            if (child == nullptr) {
                if (report) Warn(file.path, setting.key + ": no child \"" + setting.entityPath + "\" in the copy; skipped");
                continue;
            }
            entity = &child->entity();
        }
        // The dereference relies on ReadTemplateFile keeping only settings whose type was found.
        Component* component = FindOrAdd(*entity, *setting.type);
        if (component == nullptr) continue;
        for (const FieldSetting& f : setting.fields)
            if (!HoldsReferences(*f.field)) StoreValue(f.value, *f.field, *component);
        resolved.emplace_back(&setting, component);
    }
    for (const auto& [setting, component] : resolved) {
        for (const FieldSetting& f : setting->fields) {
            if (!HoldsReferences(*f.field)) continue;
            std::string badPath;
            // The store stands before the test of report on purpose: the other way round, a silent
            // build would skip it and leave the references unset.
            if (!StoreReferences(f.value, *f.field, *component, root, badPath) && report)
                Warn(file.path, setting->key + "." + f.field->name + ": \"" + Short(badPath) +
                                    "\" names nothing of that type in the copy; left empty");
        }
    }
}

int TemplateFiles::Register(TemplateRegistry& registry, const std::vector<TemplateSource>& sources) {
    std::vector<std::shared_ptr<const TemplateFile>> pending;
    for (const TemplateSource& source : sources) {
        auto file = std::make_shared<TemplateFile>(ReadTemplateFile(source));
        if (!file->readable) continue;
        const Template* existing = registry.Find(file->name);
        // An empty file member marks a template built in code. One that came from a file passes,
        // so a file can be registered again after it was edited.
        if (existing != nullptr && existing->file.empty()) {
            Warn(file->path, "a template named \"" + file->name + "\" is built in code; the file is not registered");
            continue;
        }
        pending.push_back(std::move(file));
    }
    // Bases first: each round registers the files whose base exists by now.
    int registered = 0;
    bool progress = true;
    // With B based on A and pending as [B, A], the first round passes over B and registers A, and
    // the second registers B. Two files naming each other are held back every round, and the round
    // without progress ends the loop.
    while (progress && !pending.empty()) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const TemplateFile& file = **it;
            // A base waiting in this batch holds the file back even when the registry has that
            // name from an earlier registration.
            const bool baseIsPending = std::any_of(pending.begin(), pending.end(), [&](const auto& other) {
                return other->name == file.base && other.get() != it->get();
            });
            const Template* base = registry.Find(file.base);
            if (baseIsPending || base == nullptr || file.base == file.name) {
                ++it;
                continue;
            }
            // The entry shares ownership of the parsed file, which therefore survives its removal
            // from pending. The registry is held by plain pointer and must stay where it is for as
            // long as its templates are built.
            Registered entry{*it};
            TemplateRegistry* owner = &registry;
            registry.Register(
                file.name,
                [entry, owner](Entity& root) {
                    static int depth = 0;  // a base re-registered later could close a loop
                    // Looking the base up by name at each build lets a base that was registered
                    // again show in the next copy.
                    const Template* baseTemplate = owner->Find(entry.file->base);
                    // One counter serves all file templates and counts builds nested in each
                    // other: 32 may be open, and the next is refused. Its return leaves the outer
                    // ones to go on and apply their own values.
                    if (baseTemplate == nullptr || depth >= kMaxBaseChain) {
                        if (!*entry.reported) Warn(entry.file->path, "base \"" + Short(entry.file->base) + "\" cannot be built");
                        *entry.reported = true;
                        return;
                    }
                    ++depth;
                    baseTemplate->build(root);
                    --depth;
                    // Only the first build reports, or a template spawned many times would repeat
                    // the same warnings.
                    ApplyTemplateFile(*entry.file, root, !*entry.reported);
                    *entry.reported = true;
                },
                file.path);
            ++registered;
            progress = true;
            it = pending.erase(it);
        }
    }
    for (const auto& file : pending) {
        const bool loop = file->base == file->name ||
                          std::any_of(pending.begin(), pending.end(), [&](const auto& o) { return o->name == file->base; });
        Warn(file->path, (loop ? "its base \"" : "unknown base template \"") + Short(file->base) +
                             (loop ? "\" leads back to itself" : "\"") + "; not registered");
    }
    return registered;
}

bool TemplateFiles::ReadSource(const std::string& path, TemplateSource& out) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken.
    // "templates/Boss.json" gives the name "Boss".
    const std::string fileName = path.substr(path.rfind('/') + 1);
    out.name = fileName.ends_with(".json") ? fileName.substr(0, fileName.size() - 5) : fileName;
    out.path = path;
    TextResult text = JsonFile::ReadText(path, TemplateFileLimits{}.maxBytes);
    if (!text.ok()) {
        Log::Warn("Templates: " + text.error + "; not read");
        out.text.clear();
        return false;
    }
    out.text = std::move(text.text);
    return true;
}

// All sources are gathered before registering, because Register can wait only for bases within the
// same call. A file that cannot be read is left out and the others go on.
int TemplateFiles::RegisterFolder(TemplateRegistry& registry, const std::string& folder) {
    std::vector<TemplateSource> sources;
    for (const std::string& path : Files::List(folder, "*.json", false)) {
        TemplateSource source;
        if (ReadSource(path, source)) sources.push_back(std::move(source));
    }
    return Register(registry, sources);
}

}  // namespace vl
