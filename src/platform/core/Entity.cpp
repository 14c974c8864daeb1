/*
 * Keeps an entity's active state and component list in step with its scene. SetActive and
 * OnParentChanged both end in RefreshActiveInHierarchy, which combines the entity's own flag with
 * its parent's state, tells the scene of a change and then walks down the children. Components
 * enter through Attach, which takes ownership before the scene hears of them.
 */
#include "platform/core/Entity.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace vl {

Entity::Entity(Scene& scene, std::string name) : scene_(&scene), transform_(*this), name_(std::move(name)) {}

// Defined here because deleting the components through their unique_ptrs needs the complete
// Component type, which the header only declares.
Entity::~Entity() = default;

void Entity::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("Entity: layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; kept " +
                  std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void Entity::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void Entity::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool nowActive = activeSelf_ && (parent == nullptr || parent->entity().activeInHierarchy_);
    // An unchanged result ends the walk. Switching on a child of an inactive parent thus changes
    // only activeSelf_; activating the parent later brings it up.
    if (nowActive == activeInHierarchy_) return;
    // Stored before the children are visited, since each child reads this flag from its parent.
    activeInHierarchy_ = nowActive;
    scene_->OnEntityActiveChanged(*this, nowActive);
    // Index loop: a hook may add children while we walk.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->entity().RefreshActiveInHierarchy();
}

void Entity::OnParentChanged() {
    scene_->OnEntityParentChanged(*this);
    RefreshActiveInHierarchy();
}

void Entity::Attach(std::unique_ptr<Component> component, bool listensToCollisions) {
    Component& c = *component;
    c.entity_ = this;
    c.listensToCollisions_ = listensToCollisions;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(c);
}

Component* Entity::AddByType(const TypeInfo& type) {
    Component* added = type.AddTo(*this);
    if (added == nullptr)
        Log::Warn("Entity: component type '" + type.Name() + "' cannot be added to '" + name_ +
                  "' without arguments");
    return added;
}

Component* Entity::GetByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->IsDestroyed() && c->GetType().Name() == typeName) return c.get();
    return nullptr;
}

bool Entity::IsComponentDestroyed(const Component& c) { return c.IsDestroyed(); }

}  // namespace vl
