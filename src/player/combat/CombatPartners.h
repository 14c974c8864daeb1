// Partners of the player's combat that live in later folders (enemies, world, economy). Each of them
// derives from one of these, so the player reaches it by type without linking their libraries; where
// none is present, the player's parts go on as they do without that partner.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

// An enemy's health: gun rays, blades and blasts damage it through this entry.
class EnemyDamageEntry : public Component {
public:
    virtual void GetDamage(float damage) = 0;
};

// A helicopter's hull: a gun ray stopped by one of its walls damages it.
class HullDamageEntry : public Component {
public:
    virtual void GetDamage(float damage) = 0;
};

// An air-dropped crate: a gun ray stopped by it damages it.
class CrateDamageEntry : public Component {
public:
    virtual void TakeDamage(float damage) = 0;
};

// An enemy's perception: gunfire at night alerts it.
class NoiseListener : public Component {
public:
    virtual void Alerted() = 0;
};

// An enemy's action state: the grappling hook puts the enemy it pulls into it for `time` seconds.
class EnemyActionEntry : public NoiseListener {
public:
    virtual void Action(float time) = 0;
    // The player's body state that takes the gun this enemy holds ("DisarmPistol"...), or null while it
    // holds none or is dead: only a living gunman can be disarmed.
    [[nodiscard]] virtual const char* DisarmState() const { return nullptr; }
};

// The day/night clock of the open world. Without one it is always day: gunfire alerts nobody.
class DayNightClock : public Component {
public:
    [[nodiscard]] virtual bool IsDay() const = 0;
};

// The open world's spawn director as enemies meet it: it counts the enemies alerted near the player, is
// told of kills, and drops the mercenaries' money. Without one no cap holds the alerts back, no kill is
// counted and a mercenary drops nothing.
class SpawnDirector : public DayNightClock {
public:
    int enemiesAlerted = 0;              // "enemy" colliders recently counted near the player
    int enemies_unsuspected_killed = 0;  // mercenaries killed from beyond their look range
    int enemies_sus_killed = 0;          // every mercenary killed
    virtual void SpawnMoneyMercs(const Vector3& position) = 0;
    // What a helicopter's crash and its crate leave behind; a director without an open world drops none.
    virtual void SpawnMoneyHelicopter(const Vector3& /*position*/) {}
    virtual void SpawnAmmo(const Vector3& /*position*/, int /*amount*/) {}
    virtual void SpawnMercs(const Vector3& /*position*/) {}
};

// A helicopter the director sends: a supply run when `Airdrop` is set before its first tick, an attack
// otherwise. Without a helicopter template the director sends nothing.
class HelicopterSortie : public Component {
public:
    bool Airdrop = false;
};

// A pickup a killed zombie drops: it becomes a money pickup of `amount` and shows itself.
class MoneyDrop : public Component {
public:
    virtual void DropMoney(int amount) = 0;
};

// The rewarded-advert button: a death shows an interstitial advert through it.
class InterstitialSource : public Component {
public:
    virtual void InterstitialAd() = 0;
};

}  // namespace vl
