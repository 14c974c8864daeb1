/*
 * Lists End as a field and gives the destructor its body.
 */
#include "flow/LevelPrefab.h"

namespace vl {

VL_FIELDS(LevelPrefab, End)

LevelPrefab::~LevelPrefab() = default;

}  // namespace vl
