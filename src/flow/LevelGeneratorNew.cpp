/*
 * Chains pieces by carrying a spawn pose, held in the generator's local space, from one piece to
 * the next. Generate places each marked piece at that pose plus a height, then Advance reads the
 * new pose from the piece's End. Heights therefore add up: with exits level with their pieces,
 * draws of 1 and 2 put the second piece at 3.
 */
#include "flow/LevelGeneratorNew.h"

#include <set>

#include "flow/LevelGeneratorPieces.h"
#include "flow/LevelPrefab.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace vl {

VL_FIELDS(LevelGeneratorNew, Levelprefabs, TrackLength, MinY, MaxY, Oldprefab)
VL_OPERATIONS(LevelGeneratorNew, Generate)

void LevelGeneratorNew::OnStart() { Generate(); }

void LevelGeneratorNew::Generate() {
    if (generated_) return;
    generated_ = true;
    if (!generator::CheckTemplates("LevelGeneratorNew", name(), Levelprefabs)) return;
    const int pieces = generator::PieceCount("LevelGeneratorNew", name(), TrackLength);
    std::set<std::string> unmarked;  // templates already reported as no track piece
    for (int i = 0; i < pieces; ++i) {
        Entity* piece = generator::SpawnChoice(Levelprefabs, &transform());
        // Drawn before the null test, so a failed copy uses up the same draws.
        const float height = Random::Range(MinY, MaxY);
        if (piece == nullptr) continue;
        LevelPrefab* marker = piece->Get<LevelPrefab>();
        if (marker == nullptr) {
            if (unmarked.insert(piece->templateName()).second)
                Log::Warn("LevelGeneratorNew " + Log::Quote(name()) + ": template " +
                          Log::Quote(piece->templateName()) + " has no LevelPrefab; left out");
            // A rejected piece still uses up one of the counted places.
            scene().DestroyNow(*piece);
            continue;
        }
        piece->transform().SetLocalPosition(NextSpawnLocation + Vector3{0.0f, height, 0.0f});
        piece->transform().SetLocalRotation(NextSpawnRotation);
        Oldprefab = marker;
        Advance(*marker);
    }
}

void LevelGeneratorNew::Advance(const LevelPrefab& piece) {
    if (!piece.End) return;
    const Transform& end = piece.End->transform();
    // World pose to local, as the next SetLocal calls expect: a generator turned 90 degrees about
    // y and an exit at 120 give 30.
    NextSpawnLocation = transform().InverseTransformPoint(end.position());
    NextSpawnRotation = Quaternion::Inverse(transform().rotation()) * end.rotation();
}

}  // namespace vl
