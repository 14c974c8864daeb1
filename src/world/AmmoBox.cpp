#include "world/AmmoBox.h"

#include "audio/AudioManager.h"
#include "economy/StoredCount.h"
#include "economy/WeaponManager.h"
#include "flow/Levelmanager.h"
#include "platform/core/ActiveComponents.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/NewPlayer.h"
#include "world/PooledCopy.h"

namespace vl {

VL_FIELDS(AmmoBox, IsAmmo, IsMoney, IsGold, Spawned, MoneyAmmount, GoldAmmount, ammoAmount, AmmoType, GunNames,
          currentGunName, rb, rbTimer, despawnTimer, MoneyGFX, GoldGFX, ammoboxGFX, lvlmanager, pickupSound)
VL_OPERATIONS(AmmoBox, Spawn, DropMoney, ReturnToPool)

namespace {

struct AmmoKind {
    int lastDraw = 0;  // the kind covers the draws up to this one
    const char* key = "";
    int gunIndex = 0;
    int amount = 0;
};

constexpr AmmoKind kAmmoKinds[] = {
    {9, "AR3Ammo", 1, 30},   {19, "R1Ammo", 2, 20},   {24, "SMG1Ammo", 3, 30}, {29, "AR2Ammo", 4, 30},
    {34, "H3Ammo", 5, 10},   {44, "P2Ammo", 6, 20},   {49, "SR1Ammo", 7, 10},  {54, "S1Ammo", 8, 10},
    {64, "SMG2Ammo", 9, 30}, {74, "HR1Ammo", 10, 10}, {84, "SMG3Ammo", 11, 30}, {89, "MG2Ammo", 12, 50},
    {94, "SRP1Ammo", 13, 10},
};

constexpr Color kAmmoBanner{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMoneyBanner{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kGoldBanner{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

void Show(const Ref<Entity>& e, bool shown) {
    if (e) e->SetActive(shown);
}

}  // namespace

void AmmoBox::DropMoney(int amount) {
    IsMoney = true;
    MoneyAmmount = amount;
    Spawn();
}

void AmmoBox::OnEnable() { ActiveComponents<AmmoBox>::Join(*this, listSlot_); }
void AmmoBox::OnDisable() { ActiveComponents<AmmoBox>::Leave(*this, listSlot_); }
void AmmoBox::OnDestroy() { ActiveComponents<AmmoBox>::Leave(*this, listSlot_); }

void AmmoBox::OnStart() {
    if (prepared_) return;
    Spawned = true;
    Spawn();
}

void AmmoBox::Spawn() {
    prepared_ = true;
    // A spawner that places many may hand these over; each search walks the whole scene.
    if (!lvlmanager) lvlmanager = Scene::Find<Levelmanager>(true);
    if (GunNames.empty())
        if (const WeaponManager* shop = Scene::Find<WeaponManager>(true)) GunNames = shop->Primary_Names;

    for (const Ref<Entity>& box : ammoboxGFX) Show(box, false);
    Show(GoldGFX, false);
    Show(MoneyGFX, false);
    if (IsMoney) Show(MoneyGFX, true);
    if (IsGold) Show(GoldGFX, true);

    if (!rb) rb = Get<Rigidbody>();
    if (Rigidbody* body = rb.Get()) body->isKinematic = true;
    rbTimer = kFreezeDelay;
    despawnTimer = kDespawnDelay;
    if ((IsMoney || IsGold) && !Spawned)
        if (Rigidbody* body = rb.Get()) body->isKinematic = false;
    if (Spawned) RemoveBody();
    if (!IsAmmo) return;
    RemoveBody();
    const int r = Random::Range(1, kAmmoDraws + 1);
    for (const AmmoKind& kind : kAmmoKinds) {
        if (r > kind.lastDraw) continue;
        AmmoType = kind.key;
        ammoAmount = kind.amount;
        const auto gun = static_cast<std::size_t>(kind.gunIndex);
        // A shop with fewer names than guns leaves the banner with the ammunition's own key.
        currentGunName = gun < GunNames.size() ? GunNames[gun] : std::string(kind.key, std::string_view(kind.key).size() - 4);
        if (gun - 1 < ammoboxGFX.size()) Show(ammoboxGFX[gun - 1], true);
        break;
    }
}

void AmmoBox::RemoveBody() {
    if (Rigidbody* body = rb.Get()) scene().DestroyNow(*body);
    rb = nullptr;
}

void AmmoBox::OnFrame() {
    if (Spawned || !rb || !(IsMoney || IsGold)) return;
    despawnTimer -= Time::Delta();
    rbTimer -= Time::Delta();
    if (rbTimer < 0.0f && rb->velocity().magnitude() < kRestingSpeed) {
        RemoveBody();  // it stays where it lies, like a placed pickup
        return;
    }
    if (despawnTimer < 0.0f) Destroy(entity());
}

void AmmoBox::OnTriggerEnter(Collider& other) {
    // The trigger may report the player twice in a step (two of its volumes): one pickup, one payment.
    if (collected_ || other.entity().tag() != "Player") return;
    collected_ = true;
    if (IsAmmo) {
        AddStoredInt(AmmoType, ammoAmount);
        Notify("+" + std::to_string(ammoAmount) + " " + currentGunName + " Ammo", kAmmoBanner);
    }
    if (IsMoney) {
        AddStoredInt("Money", MoneyAmmount);
        Notify("+" + std::to_string(MoneyAmmount) + "$", kMoneyBanner);
    }
    if (IsGold) {
        AddStoredInt("Gold", GoldAmmount);
        Notify("+" + std::to_string(GoldAmmount) + "G", kGoldBanner);
    }
    // Played from where it lay, so its caption points there.
    if (!pickupSound.empty())
        if (AudioManager* sounds = AudioManager::instance.Get()) sounds->PlayAt(pickupSound, transform().position());
    // Switched off after the step's contacts are through, not in the middle of them.
    if (Get<PooledCopy>() != nullptr)
        Schedule("ReturnToPool", 0.0f);
    else
        Destroy(entity());
}

// Stashed rather than switched off: its colliders stay in the physics world for its next use.
void AmmoBox::ReturnToPool() {
    if (PooledCopy* pooled = Get<PooledCopy>())
        pooled->Stash();
    else
        entity().SetActive(false);
}

void AmmoBox::ResetForReuse() {
    ammoAmount = 0;
    AmmoType.clear();
    currentGunName.clear();
    rbTimer = despawnTimer = 0.0f;
    collected_ = false;
    prepared_ = false;
    for (const Ref<Entity>& box : ammoboxGFX) Show(box, false);
    Show(GoldGFX, false);
    Show(MoneyGFX, false);
}

void AmmoBox::Notify(const std::string& text, const Color& color) const {
    if (!lvlmanager) return;
    if (NewPlayer* player = lvlmanager->newplayer.Get()) player->Notification(text, color);
}

}  // namespace vl
