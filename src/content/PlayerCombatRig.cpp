#include "content/PlayerCombatRig.h"

#include "content/GunTemplates.h"
#include "content/ParachuteRig.h"
#include "content/SceneBuilding.h"
#include "content/SecondaryRig.h"
#include "content/SensorBuilding.h"
#include "platform/core/Entity.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewPlayer.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/Referemce.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/combat/Timemanager.h"
#include "player/combat/player_health.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl::content {

namespace {

// The gun named by the stored selection, or the starting pistol when it names none of the guns.
void EquipStoredGun(Entity& guns) {
    const std::string stored = Prefs::GetString("CurrentPrimary");
    Entity* chosen = nullptr;
    for (Transform* t : guns.transform().children())
        if (t->entity().name() == stored) chosen = &t->entity();
    for (Transform* t : guns.transform().children()) {
        Entity& gun = t->entity();
        const bool equipped = chosen != nullptr ? &gun == chosen : gun.name() == NewWeapon::kStartingPistol;
        gun.SetActive(equipped);
    }
}

}  // namespace

void AddCombatRig(Entity& root, Entity& body, Entity& hands, Entity& camera) {
    NewPlayer& vitals = root.Add<NewPlayer>();
    vitals.rbfps = root.Get<RigidbodyFirstPersonController>();
    vitals.rb = root.Get<Rigidbody>();
    vitals.Health = 100.0f;
    vitals.HpRegenRate = 5.0f;
    // The force is given each frame times its frame time and lasts one 0.02 s physics step, so it lifts
    // 3900 x 0.02 / 10 kg = 7.8 m/s^2 on average: against gravity and the air drag of 0.5 the canopy sinks
    // at about 4 m/s.
    vitals.upforce = 3900.0f;
    // Ground within 40 m below the feet keeps the canopy shut: the drops of a course or onto a nearby roof
    // end in a landing or a roll; only falls from high towers open it.
    vitals.parachuteObs =
        AddSensor(root, "ParachuteGround", Vector3(0.0f, -21.0f, 0.0f), Vector3(0.4f, 40.0f, 0.4f));
    AddParachute(root, vitals);
    root.Add<player_health>();
    root.Add<Timemanager>();
    body.Add<Referemce>();
    SecondaryWeapons& secondary = hands.Add<SecondaryWeapons>();
    vitals.secondaryWeapon = secondary;
    AddSecondaryRig(secondary, hands, camera);

    Entity& guns = AddChild(hands, kGunsObjectName, Vector3(0.19f, 0.07f, 0.42f));  // held above the right hand
    for (const char* name : kPrimaryGunNames) {
        if (!Templates::Exists(name)) continue;  // a rig without guns, as in tests of the movement alone
        Entity* gun = Spawn(name, guns.transform().position(), guns.transform().rotation(), &guns.transform());
        if (gun == nullptr) continue;
        // The lens sits on the camera's drawn view below it.
        if (NewWeapon* weapon = gun->Get<NewWeapon>()) weapon->cam = camera.GetInChildren<Camera>(true);
    }
    EquipStoredGun(guns);
}

}  // namespace vl::content
