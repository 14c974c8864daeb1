/*
 * Keeps switched-off copies of templates and hands them out in rotation instead of spawning new
 * ones. Each pool is a queue: the front is the next copy to use and the back the one used last.
 * CreatePool must run first for a template, since the other calls find nothing without it and
 * return null, zero or do nothing. ReuseObject moves the front copy to the back and wakes it
 * through its ObjectInstance, which remembers the copy's reuse hooks.
 */
#include "world/PoolManager.h"

#include <algorithm>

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
    // Only the registered manager clears the reference, so destroying a second one leaves the
    // first in place.
    if (_instance.Get() == this) _instance = nullptr;
}

void PoolManager::CreatePool(std::string_view templateName, int poolSize) {
    CreatePool(templateName, poolSize, {});
}

void PoolManager::CreatePool(std::string_view templateName, int poolSize,
                             const std::function<void(Entity&)>& prepare) {
    // The first call for a name decides its size and preparation; later calls change nothing.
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
        // A failed spawn leaves the pool smaller than poolSize, so Size reports the real number.
        if (copy == nullptr) continue;
        pool.emplace_back(*copy);
        pool.back().SetParent(&holder.transform());
        if (prepare) {
            prepare(*copy);
            // The constructor looked for hooks before prepare ran; components that prepare added
            // are found only by looking again.
            pool.back().FindHooks();
        }
    }
}

void PoolManager::Rewind(std::string_view templateName, int count) {
    const auto found = poolDictionary.find(templateName);
    if (found == poolDictionary.end()) return;
    std::deque<ObjectInstance>& pool = found->second;
    // Undoes the latest turns, newest first. With A B C, two reuses give C A B, and Rewind by 2
    // gives B C A, then A B C. The count is capped at the pool's size, one full turn.
    for (int i = std::min(count, static_cast<int>(pool.size())); i > 0; --i) {
        pool.push_front(pool.back());
        pool.pop_back();
    }
}

void PoolManager::Skip(std::string_view templateName) {
    const auto found = poolDictionary.find(templateName);
    if (found == poolDictionary.end() || found->second.empty()) return;
    // The front copy loses its turn without being woken or moved.
    found->second.push_back(found->second.front());
    found->second.pop_front();
}

int PoolManager::Size(std::string_view templateName) const {
    const auto found = poolDictionary.find(templateName);
    return found != poolDictionary.end() ? static_cast<int>(found->second.size()) : 0;
}

Entity* PoolManager::Next(std::string_view templateName) const {
    const auto found = poolDictionary.find(templateName);
    if (found == poolDictionary.end() || found->second.empty()) return nullptr;
    return found->second.front().gameObject.Get();
}

Entity* PoolManager::ReuseObject(std::string_view templateName, const Vector3& position,
                                 const Quaternion& rotation, float speed, float dmg) {
    const auto found = poolDictionary.find(templateName);
    if (found == poolDictionary.end() || found->second.empty()) return nullptr;
    std::deque<ObjectInstance>& pool = found->second;
    // The copy is taken whether or not it is still in use: in a pool of 3, the fourth call hands
    // out the first copy again.
    pool.push_back(pool.front());
    pool.pop_front();
    ObjectInstance& next = pool.back();
    next.Reuse(position, rotation, speed, dmg);
    return next.gameObject.Get();
}

PoolManager::ObjectInstance::ObjectInstance(Entity& objectInstance) : gameObject(objectInstance) {
    objectInstance.SetActive(false);
    FindHooks();
}

void PoolManager::ObjectInstance::FindHooks() {
    Entity* copy = gameObject.Get();
    if (copy == nullptr) return;
    Throwables* t = copy->Get<Throwables>();
    hasthrowable = t != nullptr;
    throwables = t;
    PoolObject* p = copy->Get<PoolObject>();
    hasobjectreuse = p != nullptr;
    poolobject = p;
}

void PoolManager::ObjectInstance::Reuse(const Vector3& position, const Quaternion& rotation, float speed,
                                        float /*dmg*/) {
    Entity* copy = gameObject.Get();
    if (copy == nullptr) return;  // destroyed by its own logic: the slot stays empty
    // Still switched off, a copy's reset touches nothing the world or the renderer keeps.
    if (hasobjectreuse)
        if (PoolObject* p = poolobject.Get()) p->OnBeforeReuse();
    copy->SetActive(true);
    copy->transform().SetPositionAndRotation(position, rotation);
    // Comes after the rotation is set, because the velocity follows the copy's new forward. A
    // speed of 0 writes no velocity.
    if (speed != 0.0f)
        if (Rigidbody* rb = copy->Get<Rigidbody>()) rb->SetVelocity(copy->transform().forward() * speed);
    // These hooks run last, so they see the copy active, in place and with its velocity set.
    if (hasthrowable)
        if (Throwables* t = throwables.Get()) t->OnObjectReuse();
    if (hasobjectreuse)
        if (PoolObject* p = poolobject.Get()) p->OnObjectReuse();
}

void PoolManager::ObjectInstance::SetParent(Transform* parent) {
    if (Entity* copy = gameObject.Get()) copy->transform().SetParent(parent);
}

}  // namespace vl
