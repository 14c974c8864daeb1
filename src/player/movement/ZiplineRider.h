// The player the ropes of a scene carry, looked up once per frame however many ropes start in it.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace vl {

class Entity;

class ZiplineRider : public SceneSystem {
public:
    explicit ZiplineRider(Scene& scene) : scene_(scene) {}
    // The active entity tagged "Player", or null.
    [[nodiscard]] Entity* Find();

private:
    Scene& scene_;
    Ref<Entity> player_;
    int frame_ = -1;
};

}  // namespace vl
