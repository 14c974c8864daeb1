/*
 * Runs the single offer that the player spends with the fire key. OfferAtRandom or a pickup's
 * Offer switches on one of the two icon entities, and that active flag is itself the record of
 * what is offered: OnFrame reads it back through Shown and clears it on use. Slow time is then
 * held by OnAfterFrame through slowTimeLeft_, while a dash is closed by the scheduled StopDash.
 * Unless fromPickups is set, each use also schedules RandomPowerup, which closes the circle.
 */
#include "player/combat/Powerup.h"

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "player/combat/SlowTime.h"
#include "player/movement/ParkourPlayer.h"

namespace vl {

VL_FIELDS(Powerup, fromPickups, player, Timepowerup, DashPowerUp, Dashcollider, powerups, Bluescreen,
          armsanim, arms, parkourplayer)
VL_OPERATIONS(Powerup, StopDash, RandomPowerup)

Powerup::~Powerup() = default;

namespace {

constexpr int kFireKey = KeyCode::kG;
constexpr int kSlowTimeKey = KeyCode::kT;  // development key

// Searches depth first, starting with `e` itself, and returns the first match in child order, or
// null when the tag is nowhere below.
Entity* TaggedBelow(Entity& e, std::string_view tag) {
    if (e.CompareTag(tag)) return &e;
    for (const Transform* child : e.transform().children())
        if (Entity* found = TaggedBelow(child->entity(), tag)) return found;
    return nullptr;
}

void Show(const Ref<Entity>& e, bool shown) {
    if (Entity* entity = e.Get()) entity->SetActive(shown);
}

bool Shown(const Ref<Entity>& e) { return e && e->activeSelf(); }

}  // namespace

void Powerup::Bind() {
    Entity* root = Scene::FindWithTag("Player");
    if (!player && root != nullptr) player = root->Get<Rigidbody>();
    if (!Timepowerup) Timepowerup = Scene::FindWithTag("Slowmo");
    if (!DashPowerUp) DashPowerUp = Scene::FindWithTag("Dash");
    if (!Dashcollider && root != nullptr) Dashcollider = TaggedBelow(*root, "DashCollider");
    if (!powerups) powerups = Scene::FindWithTag("Powerups");
    if (!Bluescreen) Bluescreen = Scene::FindWithTag("BlueScreen");
    if (!armsanim)
        if (Entity* e = Scene::FindWithTag("PlayerArms")) armsanim = e->Get<Animator>();
    if (!arms)
        if (Entity* e = Scene::FindWithTag("ArmsMesh")) arms = e->Get<MeshRenderer>();
    // Has to come after the lookup of `arms`, because the search climbs from that mesh.
    if (!parkourplayer && arms) parkourplayer = arms->GetInParent<ParkourPlayer>();
}

void Powerup::OnCreate() { Bind(); }

void Powerup::OnStart() {
    Bind();
    Show(Dashcollider, false);
    if (fromPickups) {
        Show(Timepowerup, false);
        Show(DashPowerUp, false);
    } else {
        OfferAtRandom();
    }
}

void Powerup::OfferAtRandom() {
    Show(Timepowerup, false);
    Show(DashPowerUp, false);
    if (Random::Range(1, 3) == 1) Show(Timepowerup, true);
    else Show(DashPowerUp, true);
}

bool Powerup::offering() const { return Shown(Timepowerup) || Shown(DashPowerUp); }

bool Powerup::Offer(Kind kind) {
    // A refusal changes nothing and shows no flash, so PowerupPickup can leave its pickup lying
    // and ask again later.
    const Ref<Entity>& icon = kind == Kind::SlowTime ? Timepowerup : DashPowerUp;
    if (offering() || !icon) return false;
    Flash();
    Show(icon, true);
    return true;
}

void Powerup::OnFrame() {
    const MeshRenderer* mesh = arms.Get();
    const bool armsVisible = mesh != nullptr && mesh->isActiveAndEnabled();
    const ParkourPlayer* parkour = parkourplayer.Get();
    // Hiding the group does not withdraw an offer, since Shown tests the icon's own flag. A
    // missing ParkourPlayer counts as not being in parkour.
    Show(powerups, armsVisible && !(parkour != nullptr && parkour->isparkour));

    const bool fire = Input::KeyDown(kFireKey);
    // The second key needs no offer and acts on every frame it is held, each time renewing the
    // full 3 s.
    if ((fire && Shown(Timepowerup)) || Input::Key(kSlowTimeKey)) {
        StartSlowTime();
        Show(Timepowerup, false);
        // Drops the earlier timer first, so repeated uses leave one new offer pending, counted
        // from the latest use.
        Cancel("RandomPowerup");
        if (!fromPickups) Schedule("RandomPowerup", kRechargeTime);
    }
    if (fire && Shown(DashPowerUp)) {
        if (Rigidbody* body = player.Get()) body->SetVelocity(body->transform().forward() * kDashSpeed);
        Show(Dashcollider, true);
        Show(DashPowerUp, false);
        if (Animator* a = armsanim.Get()) a->Play("Dash");
        Schedule("StopDash", kDashTime);
        if (!fromPickups) Schedule("RandomPowerup", kRechargeTime);
    }
}

void Powerup::StartSlowTime() {
    slowTimeLeft_ = kSlowTimeDuration;
    SlowTime::Set(kSlowTimeScale);
}

// After every frame tick, so whatever the meter set this frame is overruled until the time is up; the
// last frame leaves the meter's own scale in force. Counted in real time, since game time barely moves.
void Powerup::OnAfterFrame() {
    // The stored time never ends below zero: with 0.02 s left and a 0.03 s frame the result is
    // -0.01, which is kept as 0.
    if (slowTimeLeft_ <= 0.0f) return;
    slowTimeLeft_ -= Time::UnscaledDelta();
    if (slowTimeLeft_ > 0.0f) SlowTime::Set(kSlowTimeScale);
    else slowTimeLeft_ = 0.0f;
}

void Powerup::StopDash() { Show(Dashcollider, false); }

void Powerup::RandomPowerup() {
    Flash();
    OfferAtRandom();
}

void Powerup::Flash() {
    Show(Bluescreen, false);
    Show(Bluescreen, true);
    // Playing from normalized time 0 starts the flash over even if the previous one is still
    // running.
    if (Entity* flash = Bluescreen.Get())
        if (Animator* a = flash->Get<Animator>()) a->Play(kFlashState, 0, 0.0f);
}

}  // namespace vl
