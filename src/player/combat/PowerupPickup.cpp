/*
 * Passes its kind to the level's Powerup when the player stands in the trigger, then hides its
 * graphic until the scheduled ReturnPickup. The flag taken_ ties the steps together: while it is
 * set, contact is ignored and the graphic does not spin.
 */
#include "player/combat/PowerupPickup.h"

#include "audio/AudioManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace vl {

VL_FIELDS(PowerupPickup, returnDelay, spinSpeed, gfx, station)
VL_OPERATIONS(PowerupPickup, ReturnPickup)

namespace {
constexpr const char* kTakenSound = "pickup";
}

void PowerupPickup::OnStart() {
    if (!station) station = Scene::Find<Powerup>();
    if (!station)
        Log::Warn("PowerupPickup: " + Log::Quote(entity().name()) +
                  " finds no Powerup in the level; it hands nothing over");
}

void PowerupPickup::OnFrame() {
    if (Entity* shown = gfx.Get(); shown != nullptr && !taken_)
        shown->transform().Rotate(Vector3::up(), spinSpeed * Time::Delta());
}

void PowerupPickup::OnTriggerStay(Collider& other) {
    if (taken_ || !other.entity().CompareTag("Player")) return;
    Powerup* offer = station.Get();
    // Must precede taken_: a refused offer leaves the pickup lying, and the next contact tick
    // tries again.
    if (offer == nullptr || !offer->Offer(kind)) return;
    taken_ = true;
    // Hides the graphic alone, so this component stays active for the return.
    if (Entity* shown = gfx.Get()) shown->SetActive(false);
    if (AudioManager* sounds = AudioManager::instance.Get())
        sounds->PlayAt(kTakenSound, transform().position());
    Schedule("ReturnPickup", returnDelay);
}

void PowerupPickup::ReturnPickup() {
    taken_ = false;
    if (Entity* shown = gfx.Get()) shown->SetActive(true);
}

}  // namespace vl
