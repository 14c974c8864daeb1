// Surface response of a collider: friction and bounce, and how two surfaces combine theirs.
#pragma once

namespace vl {

// When two colliders disagree the mode that comes later here wins (Maximum over Multiply over ...).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    // The solver has one Coulomb coefficient per contact and takes it from dynamicFriction;
    // staticFriction is kept for content and tuning but does not change the simulation.
    float dynamicFriction = 0.6f;  // 0..1+, unitless
    float staticFriction = 0.6f;   // 0..1+, unitless
    float bounciness = 0.0f;       // 0 (no bounce) .. 1 (keeps all normal speed)
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    bool operator==(const PhysicMaterial&) const = default;
};

}  // namespace vl
