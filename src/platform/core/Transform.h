#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

enum class Space { Self, World };

// Position, rotation and scale of a scene object, relative to its parent.
// Axes: forward +z, right +x, up +y. Angles are in degrees.
class Transform final : public Cloneable<Transform> {
public:
    Transform() = default;
    Transform(const Transform& other);

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // Per-axis angles in [0, 360): yaw about y, pitch about x, roll about z (applied z, x, y).
    glm::vec3 eulerAngles() const;
    glm::vec3 localEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int GetSiblingIndex() const;
    // Moves this node behind all its siblings, the last of its parent's children.
    void SetAsLastSibling();
    // The direct child of that name, or null.
    Transform* Find(const std::string& childName) const;
    bool IsChildOf(const Transform& other) const;

    // A stamp from one counter shared by all transforms, taken at every change of this
    // transform's local pose or parent, so followers (rigid bodies) can tell whether they must
    // refresh. `lastStamp` is the latest stamp given to any transform.
    std::uint64_t version() const { return version_; }
    static std::uint64_t lastStamp() { return lastStamp_; }
    // Whether the world pose may have changed after `stamp`: this node or one above it changed.
    bool ChangedSince(std::uint64_t stamp) const;
    // Counts the nodes given a new parent or taken from one, by any transform.
    static std::uint64_t reparents() { return reparents_; }

private:
    friend class World;

    void Touch() { version_ = ++lastStamp_; }
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline std::uint64_t lastStamp_ = 0;
    static inline std::uint64_t reparents_ = 0;
    std::uint64_t version_ = ++lastStamp_;
};
