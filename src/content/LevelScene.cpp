#include "content/LevelScene.h"

#include <set>

#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "content/TraversalTemplates.h"
#include "flow/CustomLevelManager.h"
#include "flow/EncryptorDecryptor.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace vl::content {

namespace {

using level::PieceKind;

constexpr int kMenuIndex = 0;
constexpr float kPlayerStandHeight = 1.05f;  // m above the start marker, as the course spawns it
const Color kFloorColor{0.55f, 0.55f, 0.58f, 1.0f};
const Color kWallColor{0.75f, 0.45f, 0.3f, 1.0f};
const Color kStandInColor{0.6f, 0.3f, 0.8f, 1.0f};

Entity& Box(Scene& scene, const char* name, const level::Piece& p, const Color& color, const char* tag) {
    return AddBlock(scene, name, p.position, p.scale, color, tag, p.rotation);
}

const char* TemplateFor(const level::Piece& p) {
    switch (p.kind) {
        case PieceKind::VaultBlock: {
            const float h = p.NumberOption("height").value_or(kVaultLowHeight);
            if (h >= kVaultHighHeight) return kVaultHighTemplate;
            if (h >= kVaultMediumHeight) return kVaultMediumTemplate;
            return kVaultLowTemplate;
        }
        case PieceKind::Ledge: return kClimbLedgeTemplate;
        case PieceKind::Ladder: return kLadderTemplate;
        case PieceKind::JumpPad: return kJumpPadTemplate;
        case PieceKind::Bar: return p.Option("type") == "monkey" ? kMonkeyBarsTemplate : kSideBarTemplate;
        case PieceKind::Zipline: return kZiplineTemplate;
        default: return nullptr;
    }
}

}  // namespace

BuiltLevel BuildLevel(Scene& scene, const level::Document& level) {
    for (const std::string& problem : level.problems) Log::Warn("Level \"" + level.name + "\": " + problem);
    BuiltLevel built;
    AddSun(scene);

    std::optional<Vector3> start;
    std::optional<Vector3> fallbackStart;
    std::set<std::string> standIns;
    for (const level::Piece& p : level.pieces) {
        switch (p.kind) {
            case PieceKind::Floor:
                Box(scene, "Floor", p, kFloorColor, "Untagged");
                if (!fallbackStart) fallbackStart = p.position + Vector3{0.0f, p.scale.y * 0.5f, 0.0f};
                ++built.solids;
                break;
            case PieceKind::Wall:
                Box(scene, "Wall", p, kWallColor, "Wall");
                ++built.solids;
                break;
            case PieceKind::Start:
                if (!start) start = p.position;
                break;
            case PieceKind::Finish:
                if (!built.finish) built.finish = &AddFinishTrigger(scene, p.position, p.scale);
                break;
            default: {
                const char* name = TemplateFor(p);
                Entity* e = Templates::Exists(name) ? Spawn(name, p.position, Quaternion::Euler(p.rotation)) : nullptr;
                if (e == nullptr) {
                    if (standIns.insert(name).second)
                        Log::Warn(std::string("Level: no \"") + name + "\" template; plain boxes stand in for it");
                    Box(scene, name, p, kStandInColor, "Wall");
                }
                ++built.solids;
                break;
            }
        }
    }
    if (built.solids == 0) return built;
    const Vector3 at = start.value_or(fallbackStart.value_or(Vector3::zero())) + Vector3{0.0f, kPlayerStandHeight, 0.0f};
    if (Templates::Exists(kPlayerTemplateName)) built.player = Spawn(kPlayerTemplateName, at);
    else Log::Warn("Level: no player template");
    return built;
}

namespace {

void BuildChosenLevel(Scene& scene) {
    const std::string& path = CustomLevelManager::ChosenLevel();
    std::string line;
    const bool read = !path.empty() &&
                      level::ReadLastLine(path, CustomLevelManager::kMaxLevelLineBytes, line) == level::ReadResult::Read;
    const level::Document doc = level::Parse(read ? EncryptorDecryptor::EncryptDecrypt(line) : std::string());
    const BuiltLevel built = read ? BuildLevel(scene, doc) : BuiltLevel{};
    if (built.solids == 0) {
        Log::Warn("Level: " + (path.empty() ? std::string("no level chosen") : path) + " has nothing to play");
        CustomLevelManager::SetPendingMessage(kNothingToPlay);
        SceneManager::Load(kMenuIndex);
        return;
    }
    AddRunFlow(scene, built.player);
}

}  // namespace

void RegisterLevelScene(Engine& engine) {
    engine.sceneRegistry().Register(kLevelSceneName, kLevelSceneIndex, BuildChosenLevel);
}

}  // namespace vl::content
