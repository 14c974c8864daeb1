/*
 * Turns a parsed level into scene entities in one pass over its pieces, then adds the player and,
 * where the level has none, a kill volume. Each piece's kind supplies its template and its role:
 * the role decides whether the spawned entity counts as solid, becomes the finish or joins the
 * kill volumes, while a start only records a pose. The same pass grows the bounds that size the
 * fallback kill volume and finds the first solid, which stands in for a missing start, so player
 * and volume must come after the loop. Problems found on the way are added to those the document
 * already carries and logged together.
 */
#include "content/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/LevelPieces.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "flow/LevelRespawn.h"
#include "flow/PieceKinds.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/render/MeshRenderer.h"

namespace vl::content {

namespace {

using level::PieceRole;

constexpr float kPlayerStandHeight = 1.05f;  // m above the start marker: the capsule's feet on the floor
constexpr std::size_t kMaxNameBytes = 64;    // of a piece's name or tag
constexpr float kKillDepth = 10.0f;          // m below the lowest piece, for a level that brings none
constexpr float kKillMargin = 100.0f;        // m past the pieces on every side: no way round it
constexpr float kKillThickness = 2.0f;       // m
const Color kStandInColor{0.6f, 0.3f, 0.8f, 1.0f};

// The options every piece may carry, whatever it spawns: its object's name, tag and colour.
void ApplyCommonOptions(Entity& e, const level::Piece& p, level::Problems& problems) {
    // An empty value leaves the name or tag the entity already has.
    if (auto name = p.Option("name"); name && !name->empty()) e.SetName(name->substr(0, kMaxNameBytes));
    if (auto tag = p.Option("tag"); tag && !tag->empty()) e.SetTag(tag->substr(0, kMaxNameBytes));
    // A well-formed colour on an entity with no MeshRenderer of its own is passed over silently.
    // Components of 2, 0.5 and -1 become 1, 0.5 and 0.
    if (p.Option("color")) {
        const auto rgb = p.VectorOption("color");
        MeshRenderer* renderer = e.Get<MeshRenderer>();
        if (!rgb)
            problems.Add("colour is not three numbers", p.field, Log::Quote(*p.Option("color"), 40));
        else if (renderer != nullptr)
            renderer->SetColor({std::clamp(rgb->x, 0.0f, 1.0f), std::clamp(rgb->y, 0.0f, 1.0f),
                                std::clamp(rgb->z, 0.0f, 1.0f), 1.0f});
    }
}

// One copy of the piece's template at its pose, shaped before its components start.
Entity* SpawnPiece(Scene& scene, const level::PieceKind& kind, const level::Piece& p,
                   level::Problems& problems) {
    const std::string templateName = kind.TemplateFor(p);
    const Template* tmpl = Templates::Find(templateName);
    if (tmpl == nullptr) {
        problems.Add("no template for its kind; a plain box stands in", p.field,
                     Log::Quote(templateName, 40));
        // The box takes the piece's scale even if its kind is not a scaled one, and the kind's
        // shape hook is not run on it.
        Entity& box =
            AddBlock(scene, templateName.c_str(), p.position, p.scale, kStandInColor, "Wall", p.rotation);
        ApplyCommonOptions(box, p, problems);
        return &box;
    }
    // Scale, options and shape all have to be set inside the batch. EndBatch is reached when the
    // spawn gives null too, so the batch is closed on both paths.
    scene.BeginBatch();
    Entity* e = Spawn(*tmpl, p.position, Quaternion::Euler(p.rotation));
    if (e != nullptr) {
        if (kind.scaled) e->transform().SetLocalScale(p.scale);
        ApplyCommonOptions(*e, p, problems);
        if (kind.shape) kind.shape(*e, p);
    }
    scene.EndBatch();
    return e;
}

// The space the pieces take, as a player could fall past them.
struct Bounds {
    // Starts inverted, so the first Add replaces both corners and empty() holds until then.
    Vector3 min{1e30f, 1e30f, 1e30f};
    Vector3 max{-1e30f, -1e30f, -1e30f};

    void Add(const level::Piece& p, bool scaled) {
        // An unscaled piece counts as the point at its position, and rotation is not taken into
        // account.
        const Vector3 half = scaled ? p.scale * 0.5f : Vector3::zero();
        min = Vector3::Min(min, p.position - half);
        max = Vector3::Max(max, p.position + half);
    }
    [[nodiscard]] bool empty() const { return min.x > max.x; }
};

// The top of the highest unrotated box whose footprint holds `at` and whose top is not above `ceiling`:
// the floor a finish stands on.
std::optional<float> FloorTopUnder(const level::Document& level, const Vector3& at, float ceiling) {
    std::optional<float> top;
    for (const level::Piece& p : level.pieces) {
        const level::PieceKind* kind = level::PieceKinds::Find(p.kind);
        // Half the scale matches the world axes only for an unrotated box, so turned ones are
        // skipped.
        if (kind == nullptr || kind->role != PieceRole::Solid || !kind->scaled ||
            p.rotation != Vector3::zero())
            continue;
        const Vector3 half = p.scale * 0.5f;
        const float t = p.position.y + half.y;
        // The edges of the footprint count as inside, and a top exactly at the ceiling still
        // qualifies.
        if (std::abs(at.x - p.position.x) <= half.x && std::abs(at.z - p.position.z) <= half.z &&
            t <= ceiling && (!top || t > *top))
            top = t;
    }
    return top;
}

}  // namespace

// With no solid piece the other pieces are still built, but the function returns before the player
// is spawned or a respawn is attached.
BuiltLevel BuildLevel(Scene& scene, const level::Document& level) {
    level::Problems problems = level.problems;
    BuiltLevel built;
    AddSun(scene);

    const level::PieceKind* startKind = nullptr;
    Quaternion startRotation = Quaternion::identity();  // the start's yaw: the way the player faces
    std::optional<Vector3> fallbackStart;
    Bounds bounds;
    std::vector<Entity*> killVolumes;
    for (const level::Piece& p : level.pieces) {
        const level::PieceKind* kind = level::PieceKinds::Find(p.kind);
        if (kind == nullptr) {
            problems.Add("unknown piece kind", p.field, Log::Quote(p.kind, 40));
            continue;
        }
        // Only the first start counts, and later ones are dropped without a problem being logged.
        // Starts spawn nothing and do not widen the bounds.
        if (kind->role == PieceRole::Start) {
            if (startKind == nullptr) {
                startKind = kind;
                built.start = p.position;
                startRotation = Quaternion::Euler(0.0f, p.rotation.y, 0.0f);
            }
            continue;
        }
        Entity* e = SpawnPiece(scene, *kind, p, problems);
        bounds.Add(p, kind->scaled);
        switch (kind->role) {
            case PieceRole::Solid:
                ++built.solids;
                // The middle of the top face: a block at y 2 that is 1 high gives 2.5.
                if (!fallbackStart) fallbackStart = p.position + Vector3{0.0f, p.scale.y * 0.5f, 0.0f};
                break;
            case PieceRole::Finish:
                if (built.finish == nullptr) built.finish = e;
                if (e != nullptr) {
                    // The pad goes on the highest floor whose top lies within the finish volume,
                    // otherwise on the volume's bottom. For a volume from y 1 to 5, a floor top at
                    // 2 gives 2, and one at 0.5 gives 1.
                    const float bottom = p.position.y - p.scale.y * 0.5f;
                    const float top = p.position.y + p.scale.y * 0.5f;
                    PlaceFinishPad(*e,
                                   std::max(bottom, FloorTopUnder(level, p.position, top).value_or(bottom)));
                }
                break;
            case PieceRole::KillVolume:
                if (e != nullptr) killVolumes.push_back(e);
                break;
            case PieceRole::Start:
                break;
        }
    }
    // Logged before the early return, so a level with nothing to play still reports its problems.
    for (const std::string& line : problems.Lines())
        Log::Warn("Level " + Log::Quote(level.name) + ": " + line);
    if (built.solids == 0) return built;

    // At least one solid exists here, so the fallback is set. built.start keeps the floor point
    // and only spawnAt is raised: a start at y 0 spawns the player at 1.05.
    if (!built.start) built.start = fallbackStart.value_or(Vector3::zero());
    const Vector3 spawnAt = *built.start + Vector3{0.0f, kPlayerStandHeight, 0.0f};
    const std::string playerTemplate = startKind != nullptr ? startKind->templateName : kPlayerTemplateName;
    if (Templates::Exists(playerTemplate))
        built.player = Spawn(playerTemplate, spawnAt, startRotation);
    else
        Log::Warn("Level: no player template " + Log::Quote(playerTemplate));

    // A level that brings no kill volume gets one below everything, so a fall always ends.
    if (killVolumes.empty() && Templates::Exists(kKillVolumeTemplate)) {
        // Pieces from x 0 to 20 with the lowest point at y -1 give a volume centred at x 10, y -11
        // and 220 m wide.
        const Vector3 centre{(bounds.min.x + bounds.max.x) * 0.5f, bounds.min.y - kKillDepth,
                             (bounds.min.z + bounds.max.z) * 0.5f};
        const Vector3 size{bounds.max.x - bounds.min.x + 2.0f * kKillMargin, kKillThickness,
                           bounds.max.z - bounds.min.z + 2.0f * kKillMargin};
        scene.BeginBatch();
        if (Entity* e = Spawn(kKillVolumeTemplate, centre)) {
            e->transform().SetLocalScale(size);
            killVolumes.push_back(e);
        }
        scene.EndBatch();
    }
    // Attached last because the spawn point is known only after the loop. The level's own volumes
    // and the fallback one share it.
    for (Entity* e : killVolumes) e->Add<LevelRespawn>().respawnPoint = spawnAt;
    built.killVolumes = static_cast<int>(killVolumes.size());
    return built;
}

}  // namespace vl::content
