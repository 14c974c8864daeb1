/*
 * Loads the scene given by its Buildindex field; the argument of LoadScene is ignored.
 */
#include "flow/GotoLevel.h"

#include "platform/core/SceneManager.h"

namespace vl {

VL_FIELDS(GotoLevel, Buildindex)
VL_OPERATIONS(GotoLevel, LoadScene)

GotoLevel::~GotoLevel() = default;

void GotoLevel::LoadScene(int /*startgame*/) { SceneManager::Load(Buildindex); }

}  // namespace vl
