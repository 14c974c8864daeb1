// The enemies and pickups that stand in the world, whether spawned fresh or lent by a pool: the copies
// waiting in a pool are in the scene but not in the world.
#pragma once

#include <vector>

#include "enemies/EnemyAI.h"
#include "platform/core/Scene.h"
#include "world/AmmoBox.h"
#include "world/PooledCopy.h"

namespace vl::test {

inline std::vector<EnemyAI*> EnemiesInWorld() {
    std::vector<EnemyAI*> all;
    Scene::FindAll<EnemyAI>(all, true);
    std::erase_if(all, [](const EnemyAI* ai) {
        const Transform* root = ai->transform().parent();
        return !PooledCopy::InWorld(root != nullptr ? root->entity() : ai->entity());
    });
    return all;
}

inline std::vector<AmmoBox*> PickupsInWorld() {
    std::vector<AmmoBox*> all;
    Scene::FindAll<AmmoBox>(all, true);
    std::erase_if(all, [](const AmmoBox* box) { return !PooledCopy::InWorld(box->entity()); });
    return all;
}

}  // namespace vl::test
