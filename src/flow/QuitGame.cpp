/*
 * Registers the quit operation by name and forwards it to the platform.
 */
#include "flow/QuitGame.h"

#include "platform/core/Application.h"

namespace vl {

VL_OPERATIONS(QuitGame, Quit)

QuitGame::~QuitGame() = default;

void QuitGame::Quit() { Application::Quit(); }

}  // namespace vl
