/*
 * Runs the player's throwables from spawn to removal, along two paths. Contacts drive the grenade,
 * rocket and nail bomb: both collision hooks feed one handler, which picks the outcome by kind
 * flag and by the tag of what was touched. The frame tick drives the molotov, which waits until it
 * is slow, turns into a fire and then deals timed damage. Blasts and fire share one list of found
 * colliders, so each search replaces the result of the one before.
 */
#include "player/combat/Grenade.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/Timemanager.h"

namespace vl {

VL_FIELDS(Grenade, rb, PipeBomb, Molotov, RPG, NailBomb, explosion, up_power, power, rpg_power, needle, mollytimer,
          ticks, Fire, GFX)
VL_OPERATIONS(Grenade, Gone)

namespace {

constexpr std::size_t kNearbyRoom = 128;  // colliders a blast finds without growing its list

void PlaySound(const char* name) {
    if (AudioManager* sounds = AudioManager::instance.Get()) sounds->Play(name);
}

// A scene without a time manager deals plain damage, as if the multiplier were 1.
float Multiplier() {
    const Timemanager* t = Timemanager::instance();
    return t != nullptr ? t->Damage_Multiplier : 1.0f;
}

// The health is looked up from the collider through its parents, so an enemy hit on several tagged
// colliders is hurt once for each: three in a grenade blast cost it 3 × 20 = 60.
void DamageEnemy(Collider& collider, float damage) {
    if (EnemyDamageEntry* health = collider.entity().GetInParent<EnemyDamageEntry>()) health->GetDamage(damage);
}

// The unit vector from the blast to the collider's object; none for one at the very centre.
Vector3 Outward(const Vector3& centre, const Collider& collider) {
    return (collider.entity().transform().position() - centre).normalized();
}

}  // namespace

Grenade::~Grenade() = default;

void Grenade::OnCreate() {
    if (!rb) rb = Get<Rigidbody>();
    nearby_.reserve(kNearbyRoom);
}

void Grenade::OnStart() { Schedule("Gone", kLifetime); }

void Grenade::Gone() { scene().Destroy(entity()); }

void Grenade::OnFrame() {
    if (!Molotov || detonated_) return;
    // The timer runs down during the flight too, so a bottle that settles with it already below
    // zero burns in that same frame.
    mollytimer -= Time::Delta();
    if (!settled_) {
        const Rigidbody* body = rb.Get();
        // A body that is already kinematic, held by something else, does not count as settled
        // however still it is.
        if (body == nullptr || body->isKinematic || body->velocity().magnitude() >= kSettleSpeed) return;
        Settle();
    }
    // Ticks 0 to 4 pass, so a collider that stays in the fire takes 5 × 5 = 25 in all; the fire
    // then still shows until `Gone`.
    if (mollytimer < 0.0f && ticks <= kLastFireTick) Burn();
}

void Grenade::Settle() {
    settled_ = true;
    if (Entity* bottle = GFX.Get()) bottle->SetActive(false);
    if (Entity* fire = Fire.Get()) fire->SetActive(true);
    if (Rigidbody* body = rb.Get()) body->isKinematic = true;
    transform().SetRotation(Quaternion::identity());
    // The timer set at the first tick would cut the fire short: a bottle settling at 8 s would go
    // at 10 s, while the new timer lets it last until 15 s.
    Cancel("Gone");
    Schedule("Gone", kFireLifetime);
    PlaySound("glass");
}

void Grenade::Burn() {
    mollytimer = kFirePeriod;
    ticks += 1;
    Physics::OverlapSphere(transform().position(), kFireRadius, nearby_);
    for (Collider* collider : nearby_)
        if (collider->entity().tag() == "enemy") DamageEnemy(*collider, kFireDamage);
}

void Grenade::OnCollisionEnter(const Contact& contact) { OnContact(contact); }
void Grenade::OnCollisionStay(const Contact& contact) { OnContact(contact); }

void Grenade::OnContact(const Contact& contact) {
    // Enter and stay can both report in one frame, and removal waits for the frame's end, so the
    // flag is what keeps an item from going off twice.
    if (detonated_ || contact.collider == nullptr) return;
    const std::string& tag = contact.collider->entity().tag();
    if (PipeBomb && tag == "Wall") {
        GrenadeBlast();
    } else if (RPG) {
        const Rigidbody* body = rb.Get();
        // Squared speeds are compared, which saves a root. A rocket without a body never counts as
        // stopped, but still detonates on a wall or an enemy.
        const bool stopped = body != nullptr && body->velocity().sqrMagnitude() < kRocketStopSpeed * kRocketStopSpeed;
        if (tag == "Wall" || tag == "enemy" || stopped) RocketBlast();
    } else if (NailBomb && tag == "Wall") {
        ReleaseNeedles();
    }
}

// Must run before a blast walks `nearby_`, since it fills that list. The object can still be read
// after Destroy because it stays until the end of the frame.
void Grenade::Detonate(float radius) {
    detonated_ = true;
    PlaySound("explosion");
    scene().Destroy(entity());
    const Vector3 here = transform().position();
    if (!explosion.empty()) Spawn(explosion, here);
    Physics::OverlapSphere(here, radius, nearby_);
}

void Grenade::GrenadeBlast() {
    Detonate(kGrenadeRadius);
    const Vector3 here = transform().position();
    for (Collider* collider : nearby_) {
        const std::string& tag = collider->entity().tag();
        if (tag == "enemy") DamageEnemy(*collider, kGrenadeDamage);
        Rigidbody* body = collider->attachedRigidbody();
        if (body == nullptr) continue;
        const Vector3 out = Outward(here, *collider);
        // The velocity is set, not added to: earlier motion is lost, and a body with several
        // colliders in range keeps the value from the last one.
        body->SetVelocity(Vector3::up() * up_power + out * power);
        // Replaces the velocity just set. With the defaults the player gets 5 × 2.5 = 12.5 m/s up
        // and 10 × 3 = 30 m/s outwards, other bodies 5 and 10.
        if (tag == "Player")
            body->SetVelocity(Vector3::up() * (kPlayerUpFactor * up_power) + out * (kPlayerOutFactor * power));
    }
}

void Grenade::RocketBlast() {
    Detonate(kRocketRadius);
    const Vector3 here = transform().position();
    for (Collider* collider : nearby_) {
        Entity& e = collider->entity();
        const std::string& tag = e.tag();
        if (tag == "enemy") DamageEnemy(*collider, kRocketDamage);
        // A hull is found through colliders tagged as wall; plain scenery has no such parent and
        // takes nothing.
        if (tag == "Wall")
            if (HullDamageEntry* hull = e.GetInParent<HullDamageEntry>()) hull->GetDamage(kHullDamage * Multiplier());
        if (Rigidbody* body = collider->attachedRigidbody())
            body->SetVelocity(Vector3::up() * up_power + Outward(here, *collider) * rpg_power);
    }
}

// No blast of its own: no sound, no search and no push, only the spawned template.
void Grenade::ReleaseNeedles() {
    detonated_ = true;
    scene().Destroy(entity());
    if (!needle.empty()) Spawn(needle, transform().position());
}

}  // namespace vl
