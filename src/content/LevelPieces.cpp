/*
 * Registers what a level file can spawn, in two layers: templates, which build an entity, and
 * piece kinds, which tie a name in the level to a template, a role and optional hooks. A `choose`
 * hook picks the template from the piece's options before the spawn, and a `shape` hook alters the
 * spawned copy afterwards. The level builder finds a kind by name and acts on these fields, so
 * each template named here must also be registered for its piece to appear as itself.
 */
#include "content/LevelPieces.h"

#include "content/Palette.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/TraversalTemplates.h"
#include "flow/PieceKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "world/ReviewCamera.h"

namespace vl::content {

namespace {

using level::PieceKind;
using level::PieceKinds;
using level::PieceRole;

// The builder runs after this call has returned, so it captures by value. `tag` is copied only as
// a pointer and must outlive the builder, as a string literal does.
TemplateBuilder Block(const Color& color, Surface surface, const char* tag) {
    return [color, surface, tag](Entity& root) {
        root.SetTag(tag);
        root.Add<BoxCollider>();
        root.Add<MeshRenderer>(PrimitiveType::Box, color).material().SetSurface(surface);
    };
}

// Tested from the highest down, so a height between two marks takes the lower template. A missing
// height counts as low.
std::string VaultFor(const level::Piece& p) {
    const float h = p.NumberOption("height").value_or(kVaultLowHeight);
    if (h >= kVaultHighHeight) return kVaultHighTemplate;
    if (h >= kVaultMediumHeight) return kVaultMediumTemplate;
    return kVaultLowTemplate;
}

// Any type other than "monkey", a missing one included, gives the side bar.
std::string BarFor(const level::Piece& p) {
    return p.Option("type") == "monkey" ? kMonkeyBarsTemplate : kSideBarTemplate;
}

// The ladder stretched to `height` (m): its rungs and the wall behind them.
void StretchLadder(Entity& ladder, const level::Piece& p) {
    const auto height = p.NumberOption("height");
    // Without a positive height the ladder keeps its template's size.
    if (!height || *height <= 0.0f) return;
    for (const char* part : {"Rungs", "LadderWall"}) {
        if (Transform* t = ladder.transform().Find(part)) {
            Vector3 position = t->localPosition();
            Vector3 scale = t->localScale();
            // Half the height as the centre keeps the foot at 0: a height of 4 spans 0 to 4.
            position.y = *height * 0.5f;
            scale.y = *height;
            t->SetLocalPosition(position);
            t->SetLocalScale(scale);
        }
    }
    LayLadderRungs(ladder, *height);
}

}  // namespace

void RegisterLevelPieces(Engine& engine) {
    TemplateRegistry& templates = engine.templates();
    templates.Register(kFloorBlockTemplate, Block(palette::kGround, Surface::Concrete, "Untagged"));
    templates.Register(kWallBlockTemplate, Block(palette::kBoundary, Surface::Brick, "Wall"));
    templates.Register(kFinishTemplate, MakeFinishTrigger);
    templates.Register(kKillVolumeTemplate, MakeKillVolume);
    templates.Register(kReviewCameraTemplate, [](Entity& root) {
        root.Add<Camera>();
        root.Add<ReviewCamera>();
    });

    // A scaled kind takes the piece's scale; the others keep their template's size.
    PieceKinds::Register("Floor", {.templateName = kFloorBlockTemplate, .scaled = true});
    PieceKinds::Register("Wall", {.templateName = kWallBlockTemplate, .scaled = true});
    PieceKinds::Register("VaultBlock", {.templateName = kVaultLowTemplate, .choose = VaultFor});
    PieceKinds::Register("Ledge", {.templateName = kClimbLedgeTemplate});
    PieceKinds::Register("Ladder", {.templateName = kLadderTemplate, .shape = StretchLadder});
    PieceKinds::Register("JumpPad", {.templateName = kJumpPadTemplate});
    PieceKinds::Register("Bar", {.templateName = kSideBarTemplate, .choose = BarFor});
    PieceKinds::Register("Zipline", {.templateName = kZiplineTemplate});
    PieceKinds::Register("Start", {.templateName = kPlayerTemplateName, .role = PieceRole::Start});
    PieceKinds::Register("Finish",
                         {.templateName = kFinishTemplate, .role = PieceRole::Finish, .scaled = true});
    PieceKinds::Register(
        "KillVolume", {.templateName = kKillVolumeTemplate, .role = PieceRole::KillVolume, .scaled = true});
    PieceKinds::Register("ReviewCamera", {.templateName = kReviewCameraTemplate, .inPalette = false});
}

}  // namespace vl::content
