// A scene-wide pool of inactive copies: per template a fixed number spawned once, then handed out in a
// fixed cycle (the oldest again once all are out, in use or not), placed, turned, launched and reset.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class PoolObject;
class Throwables;

class PoolManager : public Component {
    VL_COMPONENT(PoolManager)
public:
    // One pooled copy and the parts of it a reuse touches, looked up once.
    class ObjectInstance {
    public:
        // Wraps a fresh copy and switches it off until it is handed out.
        explicit ObjectInstance(Entity& objectInstance);

        void Reuse(const Vector3& position, const Quaternion& rotation, float speed, float dmg);
        void SetParent(Transform* parent);

        Ref<Entity> gameObject;
        bool hasthrowable = false;
        Ref<Throwables> throwables;
        bool hasobjectreuse = false;
        Ref<PoolObject> poolobject;
    };

    // The pool of the current scene: the one found there when none is set yet.
    [[nodiscard]] static PoolManager* instance();

    // A template's pool, keyed by the template's registered name (its identity in this engine).
    std::map<std::string, std::deque<ObjectInstance>, std::less<>> poolDictionary;

    // Spawns `poolSize` inactive copies under a holder named after the template; a second call for the
    // same template keeps the first pool. An unknown template logs one line and makes no pool.
    void CreatePool(std::string_view templateName, int poolSize);
    // Hands out the template's next copy; nothing for a template without a pool. `dmg` is unused.
    Entity* ReuseObject(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        float speed, float dmg);

    void OnCreate() override;
    void OnDestroy() override;

private:
    static Ref<PoolManager> _instance;
};

}  // namespace vl
