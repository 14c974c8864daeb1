/*
 * Shows an impact, with a sound and a timed end, on the first tick and, for a kept copy, on every
 * later switch-on.
 */
#include "player/combat/ImpactScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace vl {

VL_FIELDS(ImpactScript, despawnTimer, audioSource)

ImpactScript::~ImpactScript() = default;

void ImpactScript::OnCreate() {
    if (!audioSource) audioSource = Get<AudioSource>();
}

void ImpactScript::OnEnable() {
    // The first switch-on comes before the first tick, which shows the effect itself; `shown_`
    // prevents a double start.
    if (kept_ && shown_) Show();
}

void ImpactScript::OnStart() {
    shown_ = true;
    Show();
}

void ImpactScript::Show() {
    // Started before the sound checks, so a silent impact still ends.
    StartRoutine(DespawnLater());
    AudioSource* source = audioSource.Get();
    if (source == nullptr || impactSounds.empty()) return;
    source->SetClip(impactSounds[static_cast<std::size_t>(Random::Range(0, static_cast<int>(impactSounds.size())))]);
    source->Play();
}

Routine ImpactScript::DespawnLater() {
    co_await Wait(despawnTimer);
    if (kept_) entity().SetActive(false);
    else scene().Destroy(entity());
}

}  // namespace vl
