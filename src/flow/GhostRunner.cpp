#include "flow/GhostRunner.h"

#include "platform/core/Entity.h"

namespace vl {

VL_FIELDS(GhostRunner, levelName, hasGhost)

void GhostRunner::OnStart() {
    // Reserved once, so recording never allocates in the middle of a run.
    recorded_.positions.reserve(GhostTrack::kMaxSamples);
    best_ = GhostTrack::Load(levelName);
    hasGhost = best_.has_value();
    if (figure) figure->SetActive(hasGhost);
}

void GhostRunner::OnFrame() {
    if (!hub) return;
    const float runTime = hub->TimeTaken;
    if (recording_ && hub->PlayerMovement) {
        // Every sample due by now, so the track keeps its rate whatever the frame time.
        const Vector3 at = hub->PlayerMovement->transform().position();
        while (recorded_.positions.size() < GhostTrack::kMaxSamples &&
               static_cast<float>(recorded_.positions.size()) <= runTime * recorded_.sampleRate)
            recorded_.positions.push_back(at);
    }
    if (best_ && figure) figure->transform().SetPosition(best_->At(runTime));
}

void GhostRunner::EndRun(bool newBest) {
    if (!recording_) return;
    recording_ = false;
    if (newBest && !recorded_.positions.empty() && recorded_.Save(levelName)) best_ = recorded_;
}

}  // namespace vl
