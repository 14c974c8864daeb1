#include "world/PoolManager.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/Throwables.h"
#include "world/PoolObject.h"

namespace vl {

VL_TYPE(PoolManager)

Ref<PoolManager> PoolManager::_instance;

PoolManager* PoolManager::instance() {
    if (!_instance) _instance = Scene::Find<PoolManager>(true);
    return _instance.Get();
}

void PoolManager::OnCreate() {
    if (!_instance) _instance = *this;
}

void PoolManager::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

void PoolManager::CreatePool(std::string_view templateName, int poolSize) {
    if (poolDictionary.find(templateName) != poolDictionary.end()) return;
    const Template* tmpl = Templates::Find(templateName);
    if (tmpl == nullptr) {
        Log::Warn("PoolManager: no template " + Log::Quote(templateName) + " to pool");
        return;
    }
    std::deque<ObjectInstance>& pool = poolDictionary[tmpl->name];
    Entity& holder = scene().CreateEntity(tmpl->name + " pool", &transform());
    for (int i = 0; i < poolSize; ++i) {
        Entity* copy = Spawn(*tmpl);
        if (copy == nullptr) continue;
        pool.emplace_back(*copy);
        pool.back().SetParent(&holder.transform());
    }
}

Entity* PoolManager::ReuseObject(std::string_view templateName, const Vector3& position,
                                 const Quaternion& rotation, float speed, float dmg) {
    const auto found = poolDictionary.find(templateName);
    if (found == poolDictionary.end() || found->second.empty()) return nullptr;
    std::deque<ObjectInstance>& pool = found->second;
    pool.push_back(pool.front());
    pool.pop_front();
    ObjectInstance& next = pool.back();
    next.Reuse(position, rotation, speed, dmg);
    return next.gameObject.Get();
}

PoolManager::ObjectInstance::ObjectInstance(Entity& objectInstance) : gameObject(objectInstance) {
    objectInstance.SetActive(false);
    if (Throwables* t = objectInstance.Get<Throwables>()) {
        hasthrowable = true;
        throwables = t;
    }
    if (PoolObject* p = objectInstance.Get<PoolObject>()) {
        hasobjectreuse = true;
        poolobject = p;
    }
}

void PoolManager::ObjectInstance::Reuse(const Vector3& position, const Quaternion& rotation, float speed,
                                        float /*dmg*/) {
    Entity* copy = gameObject.Get();
    if (copy == nullptr) return;  // destroyed by its own logic: the slot stays empty
    copy->SetActive(true);
    copy->transform().SetPositionAndRotation(position, rotation);
    if (speed != 0.0f)
        if (Rigidbody* rb = copy->Get<Rigidbody>()) rb->SetVelocity(copy->transform().forward() * speed);
    if (hasthrowable)
        if (Throwables* t = throwables.Get()) t->OnObjectReuse();
    if (hasobjectreuse)
        if (PoolObject* p = poolobject.Get()) p->OnObjectReuse();
}

void PoolManager::ObjectInstance::SetParent(Transform* parent) {
    if (Entity* copy = gameObject.Get()) copy->transform().SetParent(parent);
}

}  // namespace vl
