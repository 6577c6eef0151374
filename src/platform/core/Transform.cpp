/*
 * Works out world poses on demand: only the local position, rotation and scale are stored, and
 * world queries climb the parent links. World setters convert their argument into the parent's
 * space and end in the local setters, which take a new stamp through Touch. ChangedSince compares
 * stamps along the same chain, so a parent's move reaches its children without writing to them.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"

// Takes over the local pose only. The links stay empty, so a copy starts detached until
// World::Adopt links it, and version_ gets a fresh stamp from its initializer.
Transform::Transform(const Transform& other)
    : Cloneable<Transform>(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Kept at unit length, since rounding would otherwise build up as Rotate multiplies onto the
    // stored value.
    localRotation_ = glm::normalize(q);
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
    return MathUtil::EulerAngles(rotation());
}
glm::vec3 Transform::localEulerAngles() const {
    return MathUtil::EulerAngles(localRotation_);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(MathUtil::Euler(degrees));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(MathUtil::Euler(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    // Both cases add a world-space offset. TransformDirection applies rotation without scale, so a
    // Self offset of (0, 0, 2) moves two world units along forward() even under a scaled parent.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    glm::quat turn = MathUtil::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the node's own axes; the World case multiplies on
        // the left to turn about the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    glm::quat turn = MathUtil::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    SetRotation(MathUtil::LookRotation(dir, worldUp));
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // Scale, then rotation, then translation, as in localToWorldMatrix: with scale 2, no rotation
    // and position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0) in the parent.
    glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    // Undoes TransformPoint in reverse order, outermost ancestor first: 7 - 1 = 6, then 6 / 2 = 3.
    // No scale component may be zero, here or in an ancestor.
    return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++reparents_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Parenting under itself or a descendant would close a loop, and the walks up parent_ would
    // not end.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(*this)))
        return;
    // Read before the links change, as both values depend on the old parent.
    glm::vec3 p = position();
    glm::quat q = rotation();
    DetachFromParent();
    parent_ = newParent;
    ++reparents_;
    if (newParent)
        newParent->children_.push_back(this);
    if (worldPositionStays) {
        // Restores position and rotation; the local scale is untouched, so the world size follows
        // the new parent.
        SetPositionAndRotation(p, q);
    } else {
        // The local values stand but the world pose may differ, so followers need a new stamp.
        Touch();
    }
    gameObject().RefreshActive(newParent ? newParent->gameObject().activeInHierarchy() : true);
}

bool Transform::ChangedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->version_ > stamp)
            return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    auto self = std::find(siblings.begin(), siblings.end(), this);
    // [A, self, B, C] becomes [A, B, C, self]; the others keep their order.
    std::rotate(self, self + 1, siblings.end());
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* child : children_) {
        if (child->gameObject().name == childName)
            return child;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other)
            return true;
    }
    return false;
}
