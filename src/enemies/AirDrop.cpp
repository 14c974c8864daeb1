/*
 * Runs the crate from its fall to its opening. TakeDamage only lowers hp; OnFrame notices the
 * result and calls Open, which hands out the rewards through the level manager's spawn director.
 * OnCollisionEnter sets HitGround, which switches OnFrame from spinning the crate to shrinking the
 * parachute.
 */
#include "enemies/AirDrop.h"

#include <algorithm>

#include "flow/Levelmanager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

namespace vl {

VL_FIELDS(AirDrop, rb, parachuteGFX, HitGround, scale, hp, lvlmanager)
VL_OPERATIONS(AirDrop, TakeDamage)

void AirDrop::OnCreate() {
    hp = kHealth;
    if (!rb) rb = Get<Rigidbody>();
}

void AirDrop::OnStart() {
    scale = 1.0f;
    lvlmanager = scene().FindComponent<Levelmanager>();
}

void AirDrop::TakeDamage(float dmg) {
    hp -= dmg;
    if (const Levelmanager* hub = lvlmanager.Get())
        if (NewPlayer* vitals = hub->newplayer.Get()) vitals->HitmarkerHit();
}

void AirDrop::OnFrame() {
    const float dt = Time::Delta();
    if (!HitGround) {
        // Keeps only the yaw, so collisions and torque can't tip the crate while it falls.
        transform().SetRotation(Quaternion::Euler(0.0f, transform().rotation().eulerAngles().y, 0.0f));
        if (Rigidbody* body = rb.Get()) body->AddTorque({0.0f, kSpinTorque * dt, 0.0f});
    } else if (Entity* chute = parachuteGFX.Get(); chute != nullptr && chute->transform().localScale().x > 0.0f) {
        // From 1 at 3 per second, the parachute is gone after about a third of a second.
        scale -= kShrinkRate * dt;
        chute->transform().SetLocalScale({scale, scale, scale});
        scale = std::clamp(scale, 0.0f, 1.0f);
        if (scale <= 0.0f) chute->SetActive(false);  // gone, rather than drawn inside out
    }
    // Strictly below zero: 50 damage leaves hp at 0 and the crate shut.
    if (hp < 0.0f) Open();
}

void AirDrop::Open() {
    // hp stays negative, so this flag keeps the rewards from being paid twice.
    if (opened_) return;
    opened_ = true;
    scene().Destroy(entity());
    const Vector3 here = transform().position();
    SpawnDirector* director = lvlmanager ? lvlmanager->spawnmanager.Get() : nullptr;
    if (director == nullptr) return;
    for (int drop = 0; drop < kMoneyDrops; ++drop) director->SpawnMoneyHelicopter(here);
    director->SpawnAmmo(here, kAmmoDrops);
}

void AirDrop::OnCollisionEnter(const Contact& contact) {
    if (contact.collider == nullptr || !contact.collider->entity().CompareTag("Wall")) return;
    HitGround = true;
    if (Rigidbody* body = rb.Get()) body->drag = kLandedDrag;
}

}  // namespace vl
