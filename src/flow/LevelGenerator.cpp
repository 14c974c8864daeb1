#include "flow/LevelGenerator.h"

#include "flow/LevelGeneratorPieces.h"
#include "platform/core/Random.h"

namespace vl {

VL_FIELDS(LevelGenerator, Levelprefabs, parent, count, x, y, z)
VL_OPERATIONS(LevelGenerator, Generate)

void LevelGenerator::OnStart() { Generate(); }

void LevelGenerator::Generate() {
    if (generated_) return;
    generated_ = true;
    if (!generator::CheckTemplates("LevelGenerator", name(), Levelprefabs)) return;
    const int pieces = generator::PieceCount("LevelGenerator", name(), count);
    Transform* holder = parent ? &parent->transform() : nullptr;
    for (int i = 0; i < pieces; ++i) {
        Entity* piece = generator::SpawnChoice(Levelprefabs, holder);
        // Drawn in this order whether or not the copy came out, so one layout follows from one seed.
        const float px = Random::Range(-x, x);
        const float py = Random::Range(-y, y);
        const float pz = Random::Range(-z, z);
        if (piece != nullptr) piece->transform().SetLocalPosition({px, py, pz});
    }
}

}  // namespace vl
