#include "platform/templates/TemplateFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/store/Files.h"

namespace vl {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kExcerptBytes = 40;
constexpr int kMaxBaseChain = 32;  // variants of variants; deeper is a loop

void Warn(const std::string& path, const std::string& what) { Log::Warn("Templates: " + path + ": " + what); }

std::string Excerpt(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kExcerptBytes) text = text.substr(0, kExcerptBytes) + "...";
    return text;
}

// Depth of brackets outside strings, checked before parsing so hostile nesting costs nothing.
bool WithinDepth(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool Parse(const TemplateSource& source, const TemplateFileLimits& limits, Json& out) {
    if (source.text.size() > limits.maxBytes) {
        Warn(source.path, "larger than " + std::to_string(limits.maxBytes) + " bytes; not read");
        return false;
    }
    if (!WithinDepth(source.text, limits.maxDepth)) {
        Warn(source.path, "nested deeper than " + std::to_string(limits.maxDepth) + " levels; not read");
        return false;
    }
    try {
        out = Json::parse(source.text);
    } catch (const Json::parse_error& e) {
        Warn(source.path, "not JSON (at byte " + std::to_string(e.byte) + ")");
        return false;
    } catch (const Json::exception&) {
        Warn(source.path, "not JSON (a number out of range)");
        return false;
    }
    return true;
}

ComponentSetting ReadComponent(const std::string& path, const std::string& key, const Json& members) {
    ComponentSetting setting;
    setting.key = key;
    const std::size_t slash = key.rfind('/');
    const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
    if (slash != std::string::npos) setting.entityPath = key.substr(0, slash);
    setting.type = ComponentTypes::Find(typeName);
    if (setting.type == nullptr) {
        Warn(path, key + ": " +
                       (ComponentTypes::IsAmbiguous(typeName) ? "two component types have this name"
                                                              : "unknown component type") +
                       "; skipped");
        return setting;
    }
    if (!members.is_object()) {
        Warn(path, key + ": expected an object of field values, got " + Excerpt(members) + "; skipped");
        setting.type = nullptr;
        return setting;
    }
    for (const auto& [name, json] : members.items()) {
        const std::string where = key + "." + name + ": ";
        const FieldInfo* field = setting.type->FindField(name);
        if (field == nullptr) {
            Warn(path, where + "unknown field; skipped");
            continue;
        }
        FieldSetting value{field, {}};
        std::string error;
        if (!ReadTemplateValue(json, *field, value.value, error)) {
            Warn(path, where + error + ", got " + Excerpt(json) + "; left at the base's value");
            continue;
        }
        setting.fields.push_back(std::move(value));
    }
    return setting;
}

Component* FindOrAdd(Entity& entity, const TypeInfo& type) {
    for (const auto& c : entity.components())
        if (!c->IsDestroyed() && c->GetType().IsA(type)) return c.get();
    return entity.AddByType(type);
}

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
    if (!Parse(source, limits, json)) return file;
    if (!json.is_object()) {
        Warn(source.path, "expected an object with \"base\" and \"components\", got " + Excerpt(json));
        return file;
    }
    for (const auto& [member, value] : json.items()) {
        if (member == "base") {
            if (value.is_string() && !value.get<std::string>().empty()) file.base = value.get<std::string>();
        } else if (member == "components") {
            if (!value.is_object()) {
                Warn(source.path, "\"components\": expected an object, got " + Excerpt(value) + "; none set");
                continue;
            }
            for (const auto& [key, members] : value.items()) {
                ComponentSetting setting = ReadComponent(source.path, key, members);
                if (setting.type != nullptr) file.components.push_back(std::move(setting));
            }
        } else {
            Warn(source.path, "\"" + member + "\": unknown member; skipped");
        }
    }
    if (file.base.empty()) {
        Warn(source.path, "no \"base\" template named; not registered");
        return file;
    }
    file.readable = true;
    return file;
}

void ApplyTemplateFile(const TemplateFile& file, Entity& root, bool report) {
    // Plain values first (adding components as needed), then references, so a reference may point
    // at anything the file itself added.
    std::vector<std::pair<const ComponentSetting*, Component*>> resolved;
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
            if (!StoreReferences(f.value, *f.field, *component, root, badPath) && report)
                Warn(file.path, setting->key + "." + f.field->name + ": \"" + badPath.substr(0, kExcerptBytes) +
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
        if (existing != nullptr && existing->file.empty()) {
            Warn(file->path, "a template named \"" + file->name + "\" is built in code; the file is not registered");
            continue;
        }
        pending.push_back(std::move(file));
    }
    // Bases first: each round registers the files whose base exists by now.
    int registered = 0;
    bool progress = true;
    while (progress && !pending.empty()) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const TemplateFile& file = **it;
            const bool baseIsPending = std::any_of(pending.begin(), pending.end(), [&](const auto& other) {
                return other->name == file.base && other.get() != it->get();
            });
            const Template* base = registry.Find(file.base);
            if (baseIsPending || base == nullptr || file.base == file.name) {
                ++it;
                continue;
            }
            Registered entry{*it};
            TemplateRegistry* owner = &registry;
            registry.Register(
                file.name,
                [entry, owner](Entity& root) {
                    static int depth = 0;  // a base re-registered later could close a loop
                    const Template* baseTemplate = owner->Find(entry.file->base);
                    if (baseTemplate == nullptr || depth >= kMaxBaseChain) {
                        if (!*entry.reported) Warn(entry.file->path, "base \"" + entry.file->base + "\" cannot be built");
                        *entry.reported = true;
                        return;
                    }
                    ++depth;
                    baseTemplate->build(root);
                    --depth;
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
        Warn(file->path, (loop ? "its base \"" : "unknown base template \"") + file->base.substr(0, kExcerptBytes) +
                             (loop ? "\" leads back to itself" : "\"") + "; not registered");
    }
    return registered;
}

bool TemplateFiles::ReadSource(const std::string& path, TemplateSource& out) {
    const std::string fileName = path.substr(path.rfind('/') + 1);
    out.name = fileName.size() > 5 ? fileName.substr(0, fileName.size() - 5) : fileName;
    out.path = path;
    out.text.clear();
    // Checked before reading, so a huge file is never loaded whole.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        Warn(path, "not a readable file");
        return false;
    }
    if (size > TemplateFileLimits{}.maxBytes) {
        Warn(path, "larger than " + std::to_string(TemplateFileLimits{}.maxBytes) + " bytes; not read");
        return false;
    }
    auto text = Files::ReadAll(path);
    if (!text) {
        Warn(path, "not a readable file");
        return false;
    }
    out.text = std::move(*text);
    return true;
}

int TemplateFiles::RegisterFolder(TemplateRegistry& registry, const std::string& folder) {
    std::vector<TemplateSource> sources;
    for (const std::string& path : Files::List(folder, "*.json", false)) {
        TemplateSource source;
        if (ReadSource(path, source)) sources.push_back(std::move(source));
    }
    return Register(registry, sources);
}

}  // namespace vl
