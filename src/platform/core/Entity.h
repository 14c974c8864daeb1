// An object in a scene: one Transform, a name, tag, layer, active flag and its components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Recycler.h"
#include "platform/core/Transform.h"

namespace vl {

class Component;
class Scene;
class TypeInfo;
struct Contact;  // physics layer

// Whether T (or a base below Component) declares its own collision hooks; true when that cannot be
// told, so a listener is never missed.
template <class T>
constexpr bool DeclaresCollisionHooks() {
    using Hook = void (Component::*)(const Contact&);
    if constexpr (requires { &T::OnCollisionEnter; &T::OnCollisionStay; &T::OnCollisionExit; })
        return !std::is_same_v<decltype(&T::OnCollisionEnter), Hook> ||
               !std::is_same_v<decltype(&T::OnCollisionStay), Hook> ||
               !std::is_same_v<decltype(&T::OnCollisionExit), Hook>;
    return true;
}

class Entity : public Object {
public:
    // Recycled storage: every spawn makes one and every destroy drops it.
    using ComponentList = std::vector<std::unique_ptr<Component>, recycler::Allocator<std::unique_ptr<Component>>>;

    Entity(Scene& scene, std::string name);
    ~Entity() override;

    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }
    // The template this entity is the root copy of; empty for anything else.
    [[nodiscard]] const std::string& templateName() const { return templateName_; }
    void SetTemplateName(std::string name) { templateName_ = std::move(name); }

    // Adds a component; its creation tick runs now (or when the spawn or scene build finishes,
    // or when the entity is first active).
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        ref.Component::ticksFrame_ = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        ref.Component::ticksAfterFrame_ = !std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
        ref.Component::ticksPhysicsStep_ = !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
        Attach(std::move(component), DeclaresCollisionHooks<T>());
        return ref;
    }
    // Adds a default-constructed component of a registered type, as template files do; null (and a
    // log line) for a type that cannot be made without arguments.
    Component* AddByType(const TypeInfo& type);
    template <class T>
    [[nodiscard]] T* Get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsComponentDestroyed(*c)) return t;
        return nullptr;
    }
    template <class T>
    void GetAll(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsComponentDestroyed(*c)) out.push_back(t);
    }
    // This entity first, then each parent in turn (active or not).
    template <class T>
    [[nodiscard]] T* GetInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent())
            if (T* found = t->entity().template Get<T>()) return found;
        return nullptr;
    }
    // This entity first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    [[nodiscard]] T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* found = Get<T>()) return found;
        for (const Transform* child : transform_.children())
            if (T* found = child->entity().template GetInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetAll<T>(out);
        for (const Transform* child : transform_.children())
            child->entity().template GetAllInChildren<T>(out, includeInactive);
    }
    [[nodiscard]] Component* GetByTypeName(std::string_view typeName) const;
    [[nodiscard]] const ComponentList& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component, bool listensToCollisions = true);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    static bool IsComponentDestroyed(const Component& c);

    Scene* scene_ = nullptr;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    bool ticksWhileWorldPaused_ = false;
    uint32_t sceneSlot_ = 0;  // where it sits in the scene's entity list
    ComponentList components_;
};

}  // namespace vl
