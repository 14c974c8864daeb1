// Position, rotation and scale of an entity, local to its parent, with the world-space view derived.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Recycler.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class Entity;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(Entity& owner) : entity_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] Entity& entity() const { return *entity_; }

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns the transform so its forward is `direction` (world space).
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    [[nodiscard]] Vector3 TransformVector(const Vector3& local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& world) const;
    [[nodiscard]] Vector3 InverseTransformVector(const Vector3& world) const;
    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

    [[nodiscard]] Transform* parent() const { return parent_; }
    [[nodiscard]] Transform& root();
    // Re-parents; refuses (with a log line) a parent inside this transform's own subtree.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform& GetChild(int index) const { return *children_[static_cast<size_t>(index)]; }
    [[nodiscard]] const std::vector<Transform*, recycler::Allocator<Transform*>>& children() const { return children_; }
    // Room for `extra` more children, for a parent that objects move in and out of during play, so
    // those moves never allocate mid-frame.
    void ReserveChildren(int extra) { children_.reserve(children_.size() + static_cast<size_t>(std::max(extra, 0))); }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A direct child by name, or a path of names separated by '/'.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    // Where the renderer draws this transform: its own pose, carried along with the nearest
    // transform at or above it that has a drawn pose. Interpolated rigid bodies set theirs after
    // every frame, so a body and all it carries are drawn between the last two physics steps.
    [[nodiscard]] Vector3 drawnPosition() const;
    [[nodiscard]] Quaternion drawnRotation() const;
    [[nodiscard]] Matrix4x4 drawnLocalToWorldMatrix() const;
    // Draws this subtree as if this transform stood at `position`, `rotation` now; moves nothing
    // and changes no stamp, so the simulation and traces never see it.
    void SetDrawnPose(const Vector3& position, const Quaternion& rotation);
    void ClearDrawnPose() { drawn_.reset(); }
    [[nodiscard]] bool hasDrawnPose() const { return drawn_.has_value(); }

    // Bumped on every change to this transform or an ancestor; physics uses it to sync bodies.
    [[nodiscard]] std::uint64_t changeStamp() const { return changeStamp_; }
    // The newest stamp given to any transform: unchanged means nothing moved anywhere.
    [[nodiscard]] static std::uint64_t LatestChangeStamp();
    // A watched transform's changes (its own or an ancestor's) also bump the watched stamp, so a
    // service that leaves resting objects out of its per-step checks knows when to look at them.
    // Each watcher adds itself once and removes itself once.
    void AddWatcher() { ++watchers_; }
    void RemoveWatcher() { watchers_ -= watchers_ > 0 ? 1 : 0; }
    [[nodiscard]] static std::uint64_t LatestWatchedChangeStamp();
    // Bumped whenever any transform gets a new parent (or loses one): unchanged means every
    // hierarchy is as it was, whatever moved.
    [[nodiscard]] static std::uint64_t LatestParentChange();
    // Bumped when this transform or one above it gets a new parent (or loses one): unchanged means
    // the chain of parents above it is the one it had, however it moved.
    [[nodiscard]] std::uint64_t hierarchyStamp() const { return hierarchyStamp_; }

private:
    friend class Entity;
    friend class Scene;
    void MarkChanged(bool reparented = false);
    void DetachFromParent();
    void ForgetDerivedValues();
    // Visits every transform below this one, iteratively so deep hierarchies cannot overflow the stack.
    template <class Visit>
    void ForEachDescendant(Visit&& visit);

    // The drawn pose as a move of the world: a point at `from` is drawn at `to`, turned by `turn`.
    struct DrawnPose {
        Vector3 from;
        Vector3 to;
        Quaternion turn;
    };
    [[nodiscard]] const DrawnPose* NearestDrawnPose() const;

    Entity* entity_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*, recycler::Allocator<Transform*>> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    std::uint64_t changeStamp_ = 0;
    std::uint64_t hierarchyStamp_ = 0;
    // The world values as last derived, each good while its stamp is this transform's change stamp
    // (every change here or above gives a new one): the same arithmetic, done once per change.
    static constexpr std::uint64_t kNotDerived = ~std::uint64_t{0};
    mutable std::uint64_t positionStamp_ = kNotDerived;
    mutable std::uint64_t rotationStamp_ = kNotDerived;
    mutable std::uint64_t scaleStamp_ = kNotDerived;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    std::uint32_t watchers_ = 0;
    std::optional<DrawnPose> drawn_;
};

}  // namespace vl
