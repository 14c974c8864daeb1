#include "platform/render/Bloom.h"

namespace vl {

VL_FIELDS(Bloom, intensity, threshold)

}  // namespace vl
