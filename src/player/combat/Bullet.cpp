/*
 * Launches the body once at start and ends the bullet at its first contact or when its timer runs
 * out. A contact marks it spent, then hurts the player if hit and places the impact effect.
 */
#include "player/combat/Bullet.h"

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/ImpactRing.h"
#include "player/combat/NewPlayer.h"

namespace vl {

VL_FIELDS(Bullet, Impact, destroyAfter, speed, damage, rb)

Bullet::~Bullet() = default;

void Bullet::OnCreate() {
    if (!rb) rb = Get<Rigidbody>();
}

void Bullet::OnStart() {
    StartRoutine(DestroyLater());
    if (Rigidbody* body = rb.Get()) body->SetVelocity(transform().forward() * speed);
}

Routine Bullet::DestroyLater() {
    co_await Wait(destroyAfter);
    scene().Destroy(entity());
}

void Bullet::OnCollisionEnter(const Contact& contact) {
    // A contact without a collider does not spend the bullet.
    if (spent_ || contact.collider == nullptr) return;
    spent_ = true;
    scene().Destroy(entity());
    Entity& other = contact.collider->entity();
    // The tag is read from the touched collider's own entity, and the player component is then
    // sought from there downwards.
    if (other.tag() == "Player")
        if (NewPlayer* player = other.GetInChildren<NewPlayer>()) player->TakeDamage(static_cast<float>(damage));
    if (Impact.empty()) return;
    ImpactRing& impacts = scene().System<ImpactRing>();
    if (contact.points.empty()) {
        // With no contact point to use, the effect sits at the bullet and faces back along its
        // flight.
        impacts.Place(Impact, transform().position(), Quaternion::LookRotation(-transform().forward()));
        return;
    }
    const ContactPoint& first = contact.points.front();
    impacts.Place(Impact, first.point, Quaternion::LookRotation(first.normal));
}

}  // namespace vl
