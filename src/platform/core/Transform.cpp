/*
 * Keeps a tree of local poses and works out world poses only when they are asked for. Each local
 * setter stores its value, takes a new stamp and marks the transform and its subtree dirty. World
 * readers go through refresh(), which pulls fresh values down from the ancestors before caching
 * its own. World setters convert into the parent's space and end in the local setters, so that
 * invalidation lives in one place. Reparenting rewrites links and local pose together, then tells
 * the scene if the object's active state flipped.
 */
#include "platform/core/Transform.h"

#include "platform/core/Scene.h"

#include <algorithm>

std::uint64_t Transform::nextLocalStamp() {
    static std::uint64_t stamp = 0;
    return ++stamp;
}

// The version rises and the watcher is told even when the transform is already dirty; only the
// walk over the children is skipped.
void Transform::markDirty() {
    ++version_;
    if (watch_.p) watch_.p->changed(*watch_.p);
    // A dirty transform always has dirty descendants, so an already dirty one stops the walk.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
}

// Asking the parent for its matrix refreshes it first, so the recursion climbs to the nearest
// clean ancestor. A transform can therefore be clean only while its whole parent chain is clean,
// which markDirty() relies on when it stops early.
void Transform::refresh() const {
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = world_.getPosition();
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    refresh();
    return world_;
}

Vector3 Transform::position() const {
    refresh();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

// World rotation is parent times local, so the parent's inverse goes on the left to undo it.
void Transform::setRotation(const Quaternion& q) {
    setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    localStamp_ = nextLocalStamp();
    markDirty();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    localStamp_ = nextLocalStamp();
    markDirty();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    localStamp_ = nextLocalStamp();
    markDirty();
}

// Multiplies local scales axis by axis up to the root and ignores rotations. Local (1, 2, 1) under
// a parent of (3, 3, 3) gives (3, 6, 3).
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = Vector3::scale(s, t->localScale_);
    return s;
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 d = target - position();
    // The limit is on the squared length, so it means a distance under 0.00001 units, too short to
    // give a direction.
    if (d.sqrMagnitude() < 1e-10f) return;  // looking at itself: keep the rotation
    setRotation(Quaternion::lookRotation(d, worldUp));
}

// In Self space the turn is multiplied on the right and happens about the object's own axes; in
// World space it goes on the left of the world rotation.
void Transform::rotate(const Vector3& eulers, Space space) {
    const Quaternion e = Quaternion::euler(eulers);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * e);
    } else {
        setRotation(e * rotation());
    }
}

void Transform::rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * Quaternion::angleAxis(angle, axis));
    } else {
        setRotation(Quaternion::angleAxis(angle, axis) * rotation());
    }
}

// Swings the offset from the point and turns the object by the same angle. Half a turn about the y
// axis through (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
void Transform::rotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::angleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::translate(const Vector3& translation, Space space) {
    setPosition(position() +
                (space == Space::Self ? transformDirection(translation) : translation));
}

Vector3 Transform::transformPoint(const Vector3& p) const {
    return localToWorldMatrix().multiplyPoint3x4(p);
}

Vector3 Transform::inverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().multiplyPoint3x4(p);
}

// Uses rotation alone, so the length is kept; inverseTransformVector() goes through the matrix and
// takes scale into account.
Vector3 Transform::inverseTransformDirection(const Vector3& d) const {
    return Quaternion::inverse(rotation()) * d;
}

Vector3 Transform::transformVector(const Vector3& v) const {
    return localToWorldMatrix().multiplyVector(v);
}

Vector3 Transform::inverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().multiplyVector(v);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    ++hierarchyStamp_;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    gameObject().forgetActiveInHierarchy();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    SceneObject& self = gameObject();
    // Read before the links change, because the comparison at the end needs the state under the
    // old parent.
    const bool wasActive = self.activeInHierarchy();
    // The world pose is only needed to keep it; objects made under a parent skip it.
    Vector3 p, s;
    Quaternion r;
    if (worldPositionStays) {
        p = position();
        r = rotation();
        s = lossyScale();
    }
    detachFromParent();
    ++hierarchyStamp_;
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    self.forgetActiveInHierarchy();
    if (worldPositionStays) {
        // The fields are written directly, so the single markDirty() below covers all three. World
        // scale 2 under a parent scale of 4 becomes local 0.5; an axis where the parent's scale is
        // 0 keeps the world value rather than dividing by zero.
        localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
        localRotation_ = parent_ ? Quaternion::inverse(parent_->rotation()) * r : r;
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = Vector3{ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                              ps.z != 0 ? s.z / ps.z : s.z};
    }
    dirty_ = false;  // force the walk so every descendant is marked
    localStamp_ = nextLocalStamp();
    markDirty();
    const bool nowActive = self.activeInHierarchy();
    // An object already due for destruction is neither put to sleep nor woken by the move.
    if (self.destroyPending()) return;
    if (wasActive && !nowActive) self.scene().sleep(self);
    if (!wasActive && nowActive) self.scene().wake(self);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// Each path part is matched against direct children only. With two children named "A", a search
// for "A/B" goes on to the second when the first has no "B".
Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* found = c->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}
