/*
 * Pushes one phase, day or night, into the scene's render settings and into whichever lights,
 * glowing meshes and flashlight are set. SetDay makes the whole switch at once and records it in
 * isDay. OnStart sends the initial isDay through it, then starts both ambience loops; later SetDay
 * calls leave their volumes alone.
 */
#include "world/DayNightLook.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace vl {

VL_FIELDS(DayNightLook, fogDay, fogNight, fogDensityDay, fogDensityNight, ambientDay, ambientNight, cloudsDay,
          cloudsNight, Lights, nightLights, nightGlow, flashLight, MorningNightOverlay, morningambience,
          nightambience, isDay)

namespace {

void Activate(const std::vector<Ref<Entity>>& objects, bool active) {
    for (const Ref<Entity>& e : objects)
        if (e) e->SetActive(active);
}

}  // namespace

void DayNightLook::SetDay(bool day) {
    isDay = day;
    RenderSettings& look = RenderSettings::Of(scene());
    look.skybox = day ? DayMaterial : NightMaterial;
    look.fogColor = day ? fogDay : fogNight;
    look.fogDensity = day ? fogDensityDay : fogDensityNight;
    look.ambientLight = day ? ambientDay : ambientNight;
    look.cloudCover = day ? cloudsDay : cloudsNight;
    Activate(Lights, day);
    Activate(nightLights, !day);
    for (const Ref<MeshRenderer>& r : glowing)
        if (r) r->material().SetEmission(day ? 0.0f : nightGlow);
    if (flashLight) flashLight->SetActive(!day);
}

// The loops start together, the phase's one heard; from then on the clock fades them.
void DayNightLook::OnStart() {
    // Needed even though isDay keeps its value: the sky, lights and glow have not been matched to
    // it yet.
    SetDay(isDay);
    if (AudioSource* morning = morningambience.Get()) {
        morning->SetLoop(true);
        morning->SetVolume(isDay ? 1.0f : 0.0f);
        morning->Play();
    }
    if (AudioSource* night = nightambience.Get()) {
        // The unheard loop also plays, at volume 0, so a cross-fade only has to move volumes.
        night->SetLoop(true);
        night->SetVolume(isDay ? 0.0f : 1.0f);
        night->Play();
    }
}

}  // namespace vl
