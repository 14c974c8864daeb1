/*
 * Holds each transform's pose relative to its parent and derives world values from the parent
 * chain on demand. Setters write the local pose and then call MarkChanged, which gives the
 * transform and its whole subtree a new change stamp; position, rotation and lossyScale recompute
 * when their own stamp differs from it. Code that writes a local field without MarkChanged would
 * leave stale world values in the subtree. Reparenting also updates hierarchy stamps, and a
 * separate drawn pose can shift what is rendered without touching the simulated one.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace vl {
namespace {
// Rises by one per MarkChanged call; a whole changed subtree shares the resulting stamp.
std::uint64_t g_changeCounter = 0;
// The latest stamp that reached a transform with a nonzero watchers_, so one comparison tells
// whether any of those changed.
std::uint64_t g_watchedChange = 0;
// Counts links cut and made, not SetParent calls: moving from one parent to another adds 2,
// attaching a root adds 1.
std::uint64_t g_parentChanges = 0;

// The subtree walks' pending list, reused between calls; room for a whole rig up front, so a walk never
// grows it mid-frame.
std::vector<Transform*>& WalkList() {
    static std::vector<Transform*> pending = [] {
        std::vector<Transform*> buffer;
        buffer.reserve(1024);
        return buffer;
    }();
    return pending;
}

// A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN: (6, 4, 5) by (2,
// 0, 1) gives (3, 0, 5).
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}
}  // namespace

std::uint64_t Transform::LatestChangeStamp() { return g_changeCounter; }
std::uint64_t Transform::LatestWatchedChangeStamp() { return g_watchedChange; }
std::uint64_t Transform::LatestParentChange() { return g_parentChanges; }

// Walks the subtree without recursion, visiting a parent before its children. The pending list is
// shared, so each walk works only above the size it found; a walk started inside a visit returns
// the list to that size. Two threads must not walk at the same time.
template <class Visit>
void Transform::ForEachDescendant(Visit&& visit) {
    if (children_.empty()) return;
    std::vector<Transform*>& pending = WalkList();
    const size_t base = pending.size();
    pending.insert(pending.end(), children_.begin(), children_.end());
    while (pending.size() > base) {
        Transform* t = pending.back();
        pending.pop_back();
        visit(*t);
        pending.insert(pending.end(), t->children_.begin(), t->children_.end());
    }
}

void Transform::MarkChanged(bool reparented) {
    const std::uint64_t stamp = ++g_changeCounter;
    // Reads the parent counter as it stands, so SetParent has to raise it before calling
    // MarkChanged(true).
    const std::uint64_t hierarchy = g_parentChanges;
    changeStamp_ = stamp;
    if (reparented) hierarchyStamp_ = hierarchy;
    if (watchers_ != 0) g_watchedChange = stamp;
    ForEachDescendant([stamp, hierarchy, reparented](Transform& t) {
        t.changeStamp_ = stamp;
        if (reparented) t.hierarchyStamp_ = hierarchy;
        if (t.watchers_ != 0) g_watchedChange = stamp;
    });
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}

// The getter is const but refreshes the cached value, so even reads write to the object.
// TransformPoint walks up the parents' local poses, so their own caches need not be current.
Vector3 Transform::position() const {
    if (positionStamp_ != changeStamp_) {
        worldPosition_ = parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
        positionStamp_ = changeStamp_;
    }
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    if (rotationStamp_ != changeStamp_) {
        worldRotation_ = parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
        rotationStamp_ = changeStamp_;
    }
    return worldRotation_;
}

// Multiplies scales axis by axis up the chain and ignores rotation, so below a rotated, unevenly
// scaled parent it is only an approximation of the true world scale.
Vector3 Transform::lossyScale() const {
    if (scaleStamp_ != changeStamp_) {
        worldScale_ = parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
        scaleStamp_ = changeStamp_;
    }
    return worldScale_;
}

// A subtree cut off without a change stamp (a destroyed object's) derives its values afresh.
// Its chain of parents has changed too.
void Transform::ForgetDerivedValues() {
    const std::uint64_t hierarchy = g_parentChanges;
    // changeStamp_ stays as it is, so the caches are invalidated from their side; this relies on
    // kNotDerived never equalling a change stamp.
    positionStamp_ = rotationStamp_ = scaleStamp_ = kNotDerived;
    hierarchyStamp_ = hierarchy;
    ForEachDescendant([hierarchy](Transform& t) {
        t.positionStamp_ = t.rotationStamp_ = t.scaleStamp_ = kNotDerived;
        t.hierarchyStamp_ = hierarchy;
    });
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left; normalizing
    // stops rounding errors from building up over repeated calls.
    localRotation_ = parent_ != nullptr ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    MarkChanged();
}

// Sets both parts before a single MarkChanged, so the subtree is walked once rather than twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_ != nullptr) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    MarkChanged();
}

// Scales, rotates, then moves, and repeats that in each parent. With local position (5, 0, 0),
// scale 2 and no rotation or parent, (1, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformVector(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, outermost parent first: in the same example (7, 0,
// 0) loses the offset to give (2, 0, 0), then is divided by 2 to give (1, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

// Undoes rotation only, so length is kept; InverseTransformVector also divides by each scale on
// the chain.
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(world) : world;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        const Quaternion world = rotation();
        // The product reduces to q * world, a turn about the world axes, whereas the Self branch
        // multiplies on the right to turn about the transform's own axes.
        SetRotation(world * (Quaternion::Inverse(world) * q * world));
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, not the position itself: from (3, 0, 0) about (1, 0, 0),
    // 180 degrees around the y axis turns offset (2, 0, 0) into (-2, 0, 0) and lands on (-1, 0,
    // 0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 direction = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    ++g_parentChanges;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    // No MarkChanged happens here, so without this the cached world values would still include the
    // old parent.
    ForgetDerivedValues();
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    if (newParent != nullptr && newParent->entity_->IsDestroyed()) {
        Log::Warn("Transform: cannot parent '" + entity_->name() + "' under destroyed '" + newParent->entity_->name() +
                  "'");
        return false;
    }
    // IsChildOf counts a transform as its own child, so this also refuses parenting to itself. A
    // cycle would make every walk up the parents endless.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Warn("Transform: cannot parent '" + entity_->name() + "' under its own descendant '" +
                  newParent->entity_->name() + "'");
        return false;
    }
    // Taken before the detach, because afterwards these getters would no longer include the old
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    ++g_parentChanges;
    if (newParent != nullptr) newParent->children_.push_back(this);
    // When this is false the local values are kept, so the object jumps to the same pose relative
    // to its new parent.
    if (worldPositionStays) {
        if (parent_ != nullptr) {
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * worldRotation).normalized();
            // A world scale of 2 under a parent of scale 4 gives a local scale of 0.5; a parent
            // axis of 0 gives 0, and the original scale on that axis is lost.
            localScale_ = SafeDivide(worldScale, parent_->lossyScale());
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Runs after the link and local pose are final, so OnParentChanged already sees the new state.
    MarkChanged(true);
    entity_->OnParentChanged();
    return true;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts among the other siblings: with four children,
    // 99 becomes 3 and -1 becomes 0. Poses do not depend on sibling order, so nothing is marked
    // changed.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Follows child names separated by slashes, taking the first match at each level and never going
// back to try a later sibling of the same name. An empty path returns this transform, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->entity_->name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::SetDrawnPose(const Vector3& position, const Quaternion& rotation) {
    // Records the simulated position as the pivot, the drawn position it maps to, and the turn
    // from simulated to drawn rotation. These are values from this moment and do not follow later
    // moves.
    drawn_ = DrawnPose{this->position(), position, rotation * Quaternion::Inverse(this->rotation())};
}

// Only the closest drawn pose counts, starting with the transform's own; those further up are not
// combined with it.
const Transform::DrawnPose* Transform::NearestDrawnPose() const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t->drawn_) return &*t->drawn_;
    return nullptr;
}

Vector3 Transform::drawnPosition() const {
    const DrawnPose* d = NearestDrawnPose();
    // Carries descendants along rigidly: if a parent simulated at (10, 0, 0) is drawn at (9.5, 0,
    // 0) without a turn, its child at (11, 0, 0) is drawn at (10.5, 0, 0).
    return d != nullptr ? d->to + d->turn * (position() - d->from) : position();
}

Quaternion Transform::drawnRotation() const {
    const DrawnPose* d = NearestDrawnPose();
    return d != nullptr ? d->turn * rotation() : rotation();
}

Matrix4x4 Transform::drawnLocalToWorldMatrix() const {
    const DrawnPose* d = NearestDrawnPose();
    if (d == nullptr) return localToWorldMatrix();
    // Read from right to left: into world space, pivot to the origin, then turn and move to the
    // drawn position, which matches drawnPosition.
    return Matrix4x4::TRS(d->to, d->turn, Vector3::one()) * Matrix4x4::TRS(-d->from, Quaternion::identity(), Vector3::one()) *
           localToWorldMatrix();
}

}  // namespace vl
