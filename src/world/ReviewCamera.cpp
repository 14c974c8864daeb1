#include "world/ReviewCamera.h"

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace vl {

VL_FIELDS(ReviewCamera, target, aimOffset)

ReviewCamera::~ReviewCamera() = default;

void ReviewCamera::OnStart() {
    if (!target)
        if (Entity* player = Scene::FindWithTag("Player")) target = *player;
    // The screen draws the main camera alone: the player's steps aside, still aiming its guns.
    Camera* main = Camera::Main();
    if (main != nullptr && main != Get<Camera>()) {
        main->SetEnabled(false);
        replaced_ = *main;
    }
}

void ReviewCamera::OnDestroy() {
    if (Camera* main = replaced_.Get()) main->SetEnabled(true);
}

// After the frame's movement, so the picture holds the player where it ended up.
void ReviewCamera::OnAfterFrame() {
    const Entity* followed = target.Get();
    if (followed == nullptr) return;
    const Vector3 towards = followed->transform().position() + aimOffset - transform().position();
    if (towards.sqrMagnitude() < 1e-6f) return;
    transform().SetRotation(Quaternion::LookRotation(towards));
}

}  // namespace vl
