#include "content/PhysicsLayers.h"

#include "platform/physics/Physics.h"

namespace vl::content {

namespace {

constexpr int kLayerCount = 32;

}  // namespace

void ApplyPhysicsLayers() {
    // The bars are only a grip: the release boost goes up through them, and the ledge and vault
    // sensors never take them for a ledge to climb onto.
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (layer != kMonkeyBarGripLayer) Physics::IgnoreLayerCollision(kMonkeyBarsLayer, layer);
    Physics::IgnoreLayerCollision(kEnemyLayer, kEnemyRagdollLayer);
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (layer != kPlayerLayer) Physics::IgnoreLayerCollision(kEnemySensorLayer, layer);
    Physics::IgnoreLayerCollision(kPlayerSensorLayer, kEnemyRagdollLayer);
    Layers::SetName(kEnemyLayer, "Enemy");
    Layers::SetName(kEnemyRagdollLayer, "EnemyRagdoll");
    Layers::SetName(kEnemySensorLayer, "EnemySensor");
    Layers::SetName(kPlayerLayer, "Player");
    Layers::SetName(kPlayerSensorLayer, "PlayerSensor");
    Layers::SetName(kHelicopterLayer, "Helicopter");
}

}  // namespace vl::content
