#include "flow/LevelGeneratorMenu.h"

#include <cmath>

#include "flow/LevelGeneratorPieces.h"
#include "platform/core/Random.h"

namespace vl {

VL_FIELDS(LevelGeneratorMenu, Levelprefabs, TrackLength, MinX, MaxX, MinY, MaxY, MinZ, MaxZ, currentOffset,
          Oldprefab)
VL_OPERATIONS(LevelGeneratorMenu, Generate)

namespace {

// Nearest whole number, halves to the even neighbour (the default rounding mode).
float Whole(float value) { return std::nearbyint(value); }

}  // namespace

void LevelGeneratorMenu::OnStart() { Generate(); }

void LevelGeneratorMenu::Generate() {
    if (generated_) return;
    generated_ = true;
    if (!generator::CheckTemplates("LevelGeneratorMenu", name(), Levelprefabs)) return;
    const int pieces = generator::PieceCount("LevelGeneratorMenu", name(), TrackLength);
    for (int i = 0; i < pieces; ++i) {
        const float sx = Whole(Random::Range(MinX, MaxX));
        const float sy = Whole(Random::Range(MinY, MaxY));
        const float sz = Whole(Random::Range(MinZ, MaxZ));
        currentOffset = {sx, sy, sz};
        Entity* piece = generator::SpawnChoice(Levelprefabs, &transform());
        if (piece == nullptr) continue;
        // Without an anchor the track starts from the generator's own place.
        const Vector3 from = Oldprefab ? Oldprefab->transform().localPosition() : Vector3::zero();
        piece->transform().SetLocalPosition(currentOffset + from);
        Oldprefab = piece;
    }
}

}  // namespace vl
