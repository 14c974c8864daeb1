/*
 * Takes a snapshot of a fresh copy and writes it back before a later hand-out. Prepare records and
 * parks the copy; a hand-out goes through OnBeforeReuse, which cancels, parks and restores, and
 * then OnObjectReuse, which marks the copy lent. Release, Stash and OnDisable end the loan and
 * cancel what is still scheduled. The lists filled by Record are shared by all these steps, and
 * each entry is checked before use because its object may be gone by then.
 */
#include "world/PooledCopy.h"

#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/movement/DetectObstruction.h"
#include "world/AmmoBox.h"

namespace vl {

VL_TYPE(PooledCopy)

namespace {

// Only a type with named operations, its own or its bases', can have any of them waiting.
bool CanSchedule(const Component& c) {
    for (const TypeInfo* t = &c.GetType(); t != nullptr; t = t->Base())
        if (!t->Operations().empty()) return true;
    return false;
}

}  // namespace

// An enemy's content changes only while it is on (its operations stop when its copy is released or
// parked): a copy whose content stayed off since its last reset has nothing to put back.
class PooledContentWatch : public Component {
    VL_COMPONENT(PooledContentWatch)
public:
    // Set whenever the content is switched on, and cleared by Record and after a full reset.
    bool touched = false;
    void OnEnable() override { touched = true; }
};

VL_TYPE(PooledContentWatch)

Vector3 PooledCopy::StashSpot(int index) {
    // Index 130 gives column 130 % 64 = 2 and row 130 / 64 = 2, so the spot is x = 8, y = -1000, z
    // = 8.
    return {static_cast<float>(index % kStashRow) * kStashSpacing, kStashDepth,
            static_cast<float>(index / kStashRow) * kStashSpacing};
}

PooledCopy& PooledCopy::Prepare(Entity& copy, int stashIndex) {
    // Preparing the same copy again keeps its component, and Record empties its lists first, so
    // the new snapshot replaces the old one instead of adding to it.
    PooledCopy* kept = copy.Get<PooledCopy>();
    if (kept == nullptr) kept = &copy.Add<PooledCopy>();
    kept->stashAt_ = StashSpot(stashIndex);
    // Record comes first because it finds the proximity switch and the pickup that the next two
    // steps work on.
    kept->Record();
    kept->Park();
    if (AmmoBox* box = kept->pickup_.Get()) box->ResetForReuse();  // every look hidden while it is off
    return *kept;
}

bool PooledCopy::InWorld(const Entity& root) {
    if (root.IsDestroyed() || !root.activeInHierarchy()) return false;
    const PooledCopy* pooled = root.Get<PooledCopy>();
    // Being switched on is not enough for a pooled copy, since a released one may still be on; an
    // entity without this component counts as soon as it is active.
    return pooled == nullptr || pooled->lent();
}

void PooledCopy::Record() {
    pieces_.clear();
    switches_.clear();
    bodies_.clear();
    scheduling_.clear();
    restarting_.clear();
    behaviours_.clear();
    healths_.clear();
    sensors_.clear();
    proximity_ = entity().Get<CheckEnable>();
    pickup_ = entity().Get<AmmoBox>();
    // A placement overwrites the kind and the amounts, so the template's own values are kept here
    // for ForgetWork to put back.
    if (const AmmoBox* box = pickup_.Get())
        pickupKind_ = {box->IsAmmo, box->IsMoney, box->IsGold, box->Spawned, box->MoneyAmmount, box->GoldAmmount};
    for (const auto& owned : entity().components()) {
        Component* c = owned.get();
        if (c != nullptr && c != this && !c->IsDestroyed() && CanSchedule(*c))
            scheduling_.emplace_back(*c);
    }
    if (Entity* content = proximity_ ? proximity_->prefab.Get() : nullptr) {
        RecordContent(*content);
        PooledContentWatch* watch = content->Get<PooledContentWatch>();
        watch_ = watch != nullptr ? watch : &content->Add<PooledContentWatch>();
        // The state just recorded is the one to return to, so anything that switched the content
        // on earlier does not count as a change.
        watch_->touched = false;
    }
}

// What a fight, a death or a ragdoll can change lies in the content, which is off while the copy waits:
// putting it back costs nothing in the physics world or the renderer.
void PooledCopy::RecordContent(Entity& content) {
    // A stack replaces recursion. The content is pushed alone and popped first, so it becomes
    // pieces_[0], which Restore relies on when it leaves index 0 switched off.
    std::vector<Entity*> open{&content};
    while (!open.empty()) {
        Entity* e = open.back();
        open.pop_back();
        const Transform& t = e->transform();
        pieces_.push_back({*e, t.localPosition(), t.localRotation(), t.localScale(), e->activeSelf()});
        for (const auto& owned : e->components()) {
            Component* c = owned.get();
            if (c == nullptr || c->IsDestroyed()) continue;
            switches_.push_back({*c, c->enabled()});
            restarting_.emplace_back(*c);
            if (CanSchedule(*c)) scheduling_.emplace_back(*c);
            if (auto* body = dynamic_cast<Rigidbody*>(c)) bodies_.push_back({*body, body->isKinematic});
            if (auto* ai = dynamic_cast<EnemyAI*>(c)) behaviours_.emplace_back(*ai);
            if (auto* health = dynamic_cast<EnemyHealth*>(c)) {
                health->keptByPool = true;
                healths_.emplace_back(*health);
            }
            if (auto* sensor = dynamic_cast<DetectObstruction*>(c)) sensors_.emplace_back(*sensor);
        }
        for (Transform* child : t.children()) open.push_back(&child->entity());
    }
}

// Neither parks nor moves the copy; Stash or the next OnBeforeReuse does the parking.
void PooledCopy::Release() {
    lent_ = false;
    CancelWaiting();
}

void PooledCopy::Stash() {
    Release();
    Park();
    if (AmmoBox* box = pickup_.Get()) box->ResetForReuse();  // its look hidden
    transform().SetPosition(stashAt_);
}

void PooledCopy::OnBeforeReuse() {
    // Cancelling first keeps an operation from the last use from running on the restored state,
    // and parking before Restore means the poses are written while the content is off.
    CancelWaiting();
    Park();
    PooledContentWatch* watch = watch_.Get();
    // A copy without content has no watch and takes the full reset every time.
    if (watch != nullptr && !watch->touched) return;
    Restore();
    ForgetWork();
    if (watch != nullptr) watch->touched = false;
}

void PooledCopy::OnObjectReuse() {
    PoolObject::OnObjectReuse();
    lent_ = true;
}

void PooledCopy::OnDisable() {
    lent_ = false;
    CancelWaiting();
}

void PooledCopy::CancelWaiting() {
    for (const Ref<Component>& c : scheduling_)
        if (Component* alive = c.Get()) alive->CancelAll();
}

// The content itself stays parked; what lies below it goes back to how it was spawned.
void PooledCopy::Restore() {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Entity* e = pieces_[i].entity.Get();
        if (e == nullptr) continue;
        Transform& t = e->transform();
        if (t.localPosition() != pieces_[i].position) t.SetLocalPosition(pieces_[i].position);
        if (t.localRotation() != pieces_[i].rotation) t.SetLocalRotation(pieces_[i].rotation);
        if (t.localScale() != pieces_[i].scale) t.SetLocalScale(pieces_[i].scale);
        // The first piece is the content itself; giving it back its recorded flag could switch it
        // on and undo Park.
        if (i > 0) e->SetActive(pieces_[i].active);
    }
    for (const Switch& s : switches_)
        if (Component* c = s.component.Get(); c != nullptr && c->enabled() != s.enabled) c->SetEnabled(s.enabled);
    for (const Body& b : bodies_) {
        Rigidbody* body = b.body.Get();
        if (body == nullptr) continue;
        body->isKinematic = b.kinematic;
        // Speeds are not part of the snapshot: a body always starts again at rest.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
}

void PooledCopy::ForgetWork() {
    for (const Ref<EnemyAI>& ai : behaviours_)
        if (ai) ai->ResetForReuse();
    for (const Ref<EnemyHealth>& health : healths_)
        if (health) health->ResetForReuse();
    for (const Ref<DetectObstruction>& sensor : sensors_) {
        if (!sensor) continue;
        sensor->Clear();
        sensor->Object.clear();
    }
    if (AmmoBox* box = pickup_.Get()) {
        // The recorded kind is written after the reset, so the template's values stand whatever
        // the reset leaves in these fields.
        box->ResetForReuse();
        box->IsAmmo = pickupKind_.ammo;
        box->IsMoney = pickupKind_.money;
        box->IsGold = pickupKind_.gold;
        box->Spawned = pickupKind_.placed;
        box->MoneyAmmount = pickupKind_.moneyAmount;
        box->GoldAmmount = pickupKind_.goldAmount;
    }
    // Asked for last, once the behaviours, healths and sensors are reset.
    for (const Ref<Component>& c : restarting_)
        if (Component* alive = c.Get()) scene().ReplayFirstTick(*alive);
}

// An enemy waits switched off, its "enemyCheck" sphere on for the director's upkeep to find.
void PooledCopy::Park() {
    CheckEnable* proximity = proximity_.Get();
    // Without a proximity switch there is no content to park, so Park may be called on any copy.
    if (proximity == nullptr) return;
    if (Entity* content = proximity->prefab.Get()) content->SetActive(false);
    if (SphereCollider* check = proximity->cc.Get()) check->SetEnabled(true);
    proximity->IsEnabled = false;
}

}  // namespace vl
