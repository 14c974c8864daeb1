// Any bytes as a template file over a base with a field of every kind: reading, registering and
// spawning never fail unsafely, and a copy's fields read back as JSON that reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/templates/TemplateFile.h"

namespace {

struct FuzzPart : vl::Component {
    VL_COMPONENT(FuzzPart)
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string text;
    vl::Vector2 stick;
    vl::Vector3 offset;
    vl::Quaternion turn;
    vl::Color tint;
    vl::Ref<vl::Entity> target;
    vl::Ref<FuzzPart> partner;
    std::vector<float> weights;
    std::vector<vl::Ref<vl::Entity>> targets;
    std::vector<std::string> names;
};
VL_FIELDS(FuzzPart, flag, count, speed, precise, text, stick, offset, turn, tint, target, partner, weights, targets,
          names)

void BuildBase(vl::Entity& root) {
    root.Add<FuzzPart>();
    vl::Entity& child = root.scene().CreateEntity("Child", &root.transform());
    child.Add<FuzzPart>();
    root.scene().CreateEntity("Leaf", &child.transform());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (vl::Log::SetEcho(false), true);
    (void)quiet;
    vl::Engine engine;
    engine.templates().Register("Base", BuildBase);
    const vl::TemplateSource source{"Fuzzed", "fuzzed.json", std::string(reinterpret_cast<const char*>(data), size)};
    vl::TemplateFiles::Register(engine.templates(), {source});
    if (vl::Entity* copy = vl::Spawn("Fuzzed")) {
        std::vector<FuzzPart*> parts;
        copy->GetAllInChildren(parts, true);
        for (vl::Component* part : parts)
            for (const vl::FieldInfo& field : part->GetType().Fields()) {
                const auto json = vl::FieldJson(field, *part, *copy);
                vl::TemplateValue value;
                std::string error;
                // Whatever a copy holds must be writable as a value the reader takes back.
                if (!json.is_null() && !vl::ReadTemplateValue(json, field, value, error)) std::abort();
            }
    }
    return 0;
}
