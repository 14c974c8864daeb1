/*
 * Looks up the active scene's name and has the scene manager load it again.
 */
#include "flow/RestartUI.h"

#include "platform/core/SceneManager.h"

namespace vl {

VL_OPERATIONS(RestartUI, Restart)

RestartUI::~RestartUI() = default;

void RestartUI::Restart() { SceneManager::Load(SceneManager::ActiveName()); }

}  // namespace vl
