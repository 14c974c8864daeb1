#include "player/combat/ThrowingAxe.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/CombatPartners.h"

namespace vl {

namespace {

constexpr float kScaleTolerance = 1e-4f;

}  // namespace

VL_FIELDS(ThrowingAxe, rb, cc, hit, hitbody)
VL_OPERATIONS(ThrowingAxe, DestroyGO)

ThrowingAxe::~ThrowingAxe() = default;

void ThrowingAxe::OnCreate() {
    if (!rb) rb = Get<Rigidbody>();
    if (!cc) cc = GetInChildren<Collider>(true);
}

void ThrowingAxe::OnStart() { Schedule("DestroyGO", kLifetime); }

void ThrowingAxe::DestroyGO() { scene().Destroy(anchor_ ? *anchor_ : entity()); }

void ThrowingAxe::OnFrame() {
    Rigidbody* body = rb.Get();
    if (body == nullptr || body->isKinematic) return;
    // The body has no speed limit of its own: the spin is held at its cap here, once a frame.
    const Vector3 spin = body->angularVelocity();
    if (spin.sqrMagnitude() > kMaxAngularSpeed * kMaxAngularSpeed)
        body->SetAngularVelocity(spin.normalized() * kMaxAngularSpeed);
    body->AddRelativeTorque({kSpinTorque * Time::Delta(), 0.0f, 0.0f});
}

void ThrowingAxe::OnCollisionEnter(const Contact& contact) { OnContact(contact); }
void ThrowingAxe::OnCollisionStay(const Contact& contact) { OnContact(contact); }

void ThrowingAxe::OnContact(const Contact& contact) {
    if (contact.collider == nullptr) return;
    const std::string& tag = contact.collider->entity().tag();
    if (tag == "Wall") StickInWall(*contact.collider);
    else if (tag == "enemyragdoll") StickInBody(contact, kBodyDamage);
    else if (tag == "enemyragdollhead") StickInBody(contact, kHeadDamage);
}

void ThrowingAxe::StickInWall(Collider& wall) {
    const Rigidbody* body = rb.Get();
    if (hit || body == nullptr || body->isKinematic) return;
    hit = true;
    Hold(wall);
}

void ThrowingAxe::StickInBody(const Contact& contact, float damage) {
    if (hitbody) return;
    hitbody = true;
    if (EnemyDamageEntry* health = contact.collider->entity().GetInParent<EnemyDamageEntry>())
        health->GetDamage(damage);
    // The piece takes the axe's momentum as it is held.
    if (contact.rigidbody != nullptr)
        if (const Rigidbody* body = rb.Get()) contact.rigidbody->SetVelocity(body->velocity());
    Hold(*contact.collider);
}

void ThrowingAxe::Hold(Collider& holder) {
    if (Collider* own = cc.Get()) own->SetEnabled(false);
    transform().SetParent(&HolderOf(holder.entity()), true);
    if (Rigidbody* body = rb.Get()) {
        body->SetVelocity(Vector3::zero());
        body->isKinematic = true;
    }
}

// Level walls are boxes scaled to their size: a turned axe under one would be sheared out of shape. It
// is held by an anchor that undoes the scale instead, a child of the hit object that goes with it.
Transform& ThrowingAxe::HolderOf(Entity& hit) {
    const Vector3 scale = hit.transform().lossyScale();
    const bool unscaled = std::abs(scale.x - 1.0f) < kScaleTolerance && std::abs(scale.y - 1.0f) < kScaleTolerance &&
                          std::abs(scale.z - 1.0f) < kScaleTolerance;
    const bool flat = std::abs(scale.x) < kScaleTolerance || std::abs(scale.y) < kScaleTolerance ||
                      std::abs(scale.z) < kScaleTolerance;
    if (unscaled || flat) return hit.transform();
    Entity& anchor = scene().CreateEntity("AxeAnchor", &hit.transform());
    anchor.transform().SetLocalScale({1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z});
    anchor_ = anchor;
    return anchor.transform();
}

}  // namespace vl
