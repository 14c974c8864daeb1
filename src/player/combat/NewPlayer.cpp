#include "player/combat/NewPlayer.h"

namespace vl {

VL_FIELDS(NewPlayer, Health)

NewPlayer::~NewPlayer() = default;

}  // namespace vl
