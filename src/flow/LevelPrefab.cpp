#include "flow/LevelPrefab.h"

namespace vl {

VL_FIELDS(LevelPrefab, End)

}  // namespace vl
