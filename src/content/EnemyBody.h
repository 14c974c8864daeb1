// The enemy's body model: a standing figure of primitives on eleven ragdoll bones, with a weapon
// mount in the right hand. The bones' paths below the model are what the clips animate and the
// looks recolour.
#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace vl {
class Entity;
class Rigidbody;
}  // namespace vl

namespace vl::content::enemybody {

// Bones and pivots, below the model.
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Hips/Spine";  // the aim pivot (EnemyAI.spine), rest at defaultrot
inline constexpr const char* kChest = "Hips/Spine/SpineRest/Chest";
inline constexpr const char* kHead = "Hips/Spine/SpineRest/Chest/Head";
inline constexpr const char* kUpperArmL = "Hips/Spine/SpineRest/Chest/UpperArmL";
inline constexpr const char* kForearmL = "Hips/Spine/SpineRest/Chest/UpperArmL/ForearmL";
inline constexpr const char* kUpperArmR = "Hips/Spine/SpineRest/Chest/UpperArmR";
inline constexpr const char* kForearmR = "Hips/Spine/SpineRest/Chest/UpperArmR/ForearmR";
inline constexpr const char* kThighL = "Hips/ThighL";
inline constexpr const char* kShinL = "Hips/ThighL/ShinL";
inline constexpr const char* kThighR = "Hips/ThighR";
inline constexpr const char* kShinR = "Hips/ThighR/ShinR";
// The right hand's mount: weapons point along its forward axis when the forearm points ahead.
inline constexpr const char* kWeaponMount = "Hips/Spine/SpineRest/Chest/UpperArmR/ForearmR/WeaponMount";

// Visible parts the looks address.
inline constexpr const char* kPelvis = "Hips/Pelvis";
inline constexpr const char* kTorso = "Hips/Spine/SpineRest/Chest/Torso";
inline constexpr const char* kBelly = "Hips/Spine/SpineRest/Chest/Belly";
inline constexpr const char* kSkull = "Hips/Spine/SpineRest/Chest/Head/Skull";
inline constexpr const char* kEyes = "Hips/Spine/SpineRest/Chest/Head/Eyes";
inline constexpr const char* kSleeveL = "Hips/Spine/SpineRest/Chest/UpperArmL/Sleeve";
inline constexpr const char* kSleeveR = "Hips/Spine/SpineRest/Chest/UpperArmR/Sleeve";
inline constexpr const char* kLowerArmL = "Hips/Spine/SpineRest/Chest/UpperArmL/ForearmL/Forearm";
inline constexpr const char* kLowerArmR = "Hips/Spine/SpineRest/Chest/UpperArmR/ForearmR/Forearm";
inline constexpr const char* kHandL = "Hips/Spine/SpineRest/Chest/UpperArmL/ForearmL/Hand";
inline constexpr const char* kHandR = "Hips/Spine/SpineRest/Chest/UpperArmR/ForearmR/Hand";
inline constexpr const char* kThighPartL = "Hips/ThighL/Thigh";
inline constexpr const char* kThighPartR = "Hips/ThighR/Thigh";
inline constexpr const char* kShinPartL = "Hips/ThighL/ShinL/Shin";
inline constexpr const char* kShinPartR = "Hips/ThighR/ShinR/Shin";
inline constexpr const char* kBootL = "Hips/ThighL/ShinL/Boot";
inline constexpr const char* kBootR = "Hips/ThighR/ShinR/Boot";

// Tags of the bones' colliders, as the guns and blasts read them.
inline constexpr const char* kBoneTag = "enemyragdoll";
inline constexpr const char* kHeadTag = "enemyragdollhead";
inline constexpr const char* kBlastTag = "RagdollColliders";

struct Body {
    Entity* model = nullptr;
    Entity* spine = nullptr;
    Entity* weaponMount = nullptr;
    Entity* head = nullptr;
    std::vector<Ref<Rigidbody>> bones;  // kinematic; joined to their parents
};

// Builds the model under `content` with its feet at the content object's origin, facing +z.
Body Build(Entity& content);

}  // namespace vl::content::enemybody
