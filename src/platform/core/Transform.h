#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// World values are cached and recomputed when the transform or an ancestor changes.
#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>
#include <vector>

enum class Space { Self, World };

// Told whenever a watched transform's world pose may have changed. A transform is reached by
// its ancestors' writes while it is clean, so a watcher that reads version() once it has been
// told hears of the next change too. The physics world keeps one per transform it mirrors, to
// visit only what moved.
struct TransformWatch {
    void (*changed)(TransformWatch&) = nullptr;
};

class Transform final : public Component {
public:
    Transform() = default;

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }

    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);
    // World scale, ignoring the shear a rotated parent with uneven scale would add.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(const Vector3& f) { setRotation(Quaternion::lookRotation(f)); }
    void setUp(const Vector3& u) { setRotation(Quaternion::fromToRotation(Vector3::up(), u)); }
    void setRight(const Vector3& r) {
        setRotation(Quaternion::fromToRotation(Vector3::right(), r));
    }

    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void lookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        lookAt(target.position(), worldUp);
    }
    void rotate(const Vector3& eulers, Space space = Space::Self);
    void rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void rotateAround(const Vector3& point, const Vector3& axis, float angle);
    void translate(const Vector3& translation, Space space = Space::Self);

    Vector3 transformPoint(const Vector3& p) const;
    Vector3 inverseTransformPoint(const Vector3& p) const;
    Vector3 transformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(const Vector3& d) const;
    Vector3 transformVector(const Vector3& v) const;
    Vector3 inverseTransformVector(const Vector3& v) const;
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Transform* parent() const { return parent_; }
    // With worldPositionStays the world pose is kept; otherwise the local values are.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name or "A/B" path below this transform (active or not).
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;

    // Changes whenever this transform's world pose may have changed since it was read.
    std::uint64_t version() const {
        refresh();  // a clean transform is sure to hear of its ancestors' next change
        return version_;
    }

    // Rises (from one counter shared by every transform) whenever this transform's own local
    // pose, scale or parent is set; unlike version(), an ancestor's move leaves it alone. The
    // highest stamp along a chain of transforms tells whether the chain's relative pose may
    // have changed.
    std::uint64_t localStamp() const { return localStamp_; }

    // At most one watcher; a copied transform starts without one.
    void setWatch(TransformWatch* w) { watch_.p = w; }
    TransformWatch* watch() const { return watch_.p; }
    // Rises whenever any transform's parent changes.
    static std::uint64_t hierarchyStamp() { return hierarchyStamp_; }

protected:
    bool hasEnabledFlag() const override { return false; }

private:
    friend class Scene;
    void markDirty();
    void refresh() const;
    void detachFromParent();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldPosition_;
    std::uint64_t version_ = 1;
    std::uint64_t localStamp_ = nextLocalStamp();
    static std::uint64_t nextLocalStamp();
    struct WatchSlot {
        TransformWatch* p = nullptr;
        WatchSlot() = default;
        WatchSlot(const WatchSlot&) {}
        WatchSlot& operator=(const WatchSlot&) { return *this; }
    } watch_;
    static inline std::uint64_t hierarchyStamp_ = 0;
};
