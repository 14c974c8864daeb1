// A scene-wide pool of inactive copies: per template a fixed number spawned once, then handed out in a
// fixed cycle (the oldest again once all are out, in use or not), placed, turned, launched and reset.
#pragma once

#include <deque>
#include <functional>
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
        // Looks the reuse hooks up again, after the copy was given more of them.
        void FindHooks();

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
    // The same, with `prepare` run on each copy once it is switched off and before it is queued (a
    // user that resets its copies its own way adds its hooks here).
    void CreatePool(std::string_view templateName, int poolSize, const std::function<void(Entity&)>& prepare);
    // The copy ReuseObject would hand out next, in use or not; null for a template without a pool.
    [[nodiscard]] Entity* Next(std::string_view templateName) const;
    // Turns the cycle back by `count` hand-outs (at most the pool's size), so the copies handed out
    // last come out again next, in the same order; the cycle's order itself stays as it is.
    void Rewind(std::string_view templateName, int count);
    // Moves the cycle past its next copy without handing it out, for a user that takes no copy in use.
    void Skip(std::string_view templateName);
    [[nodiscard]] int Size(std::string_view templateName) const;
    // Hands out the template's next copy; nothing for a template without a pool. `dmg` is unused.
    Entity* ReuseObject(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        float speed, float dmg);

    void OnCreate() override;
    void OnDestroy() override;

private:
    static Ref<PoolManager> _instance;
};

}  // namespace vl
