/*
 * Sets the animator's "Load" flag, then loads the scene from a routine after kLoadDelay, which
 * leaves time for the animation. StartOfficialLevel ignores its argument and takes the same path
 * to scenes::kWorld.
 */
#include "flow/GotolvlLoad.h"

#include "flow/SceneList.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace vl {

VL_OPERATIONS(GotolvlLoad, LoadLevel, StartOfficialLevel)

void GotolvlLoad::OnStart() { anim = Get<Animator>(); }

void GotolvlLoad::LoadLevel(int sceneindex) {
    if (anim) anim->SetBool("Load", true);
    Log::Info("Load");
    StartRoutine(LoadAfterDelay(sceneindex));
}

void GotolvlLoad::StartOfficialLevel(int /*index*/) { LoadLevel(scenes::kWorld.buildIndex); }

Routine GotolvlLoad::LoadAfterDelay(int sceneindex) {
    co_await Wait(kLoadDelay);
    SceneManager::Load(sceneindex);
}

}  // namespace vl
