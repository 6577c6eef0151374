#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/NotCopied.h"

class btCollisionShape;
class Physics;
class Rigidbody;
struct PhysicsBody;

// A shape that takes part in the simulation while its object is active and it is enabled.
// Colliders on an object or below it that carries a Rigidbody move with that body; others stand
// still where their object puts them. A trigger reports OnTriggerEnter and pushes nothing.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other) = default;

    bool isTrigger = false;

    // The enabled rigid body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;

    void Awake() final;
    void OnDestroy() final;

    // A shape built for the simulation and where its origin sits in the object's frame.
    struct Shape {
        std::unique_ptr<btCollisionShape> shape;
        glm::vec3 offset{0.0f};
    };
    // `scale` is the object's world scale; `onMovingBody` when it joins a rigid body.
    virtual Shape CreateShape(const glm::vec3& scale, bool onMovingBody) const = 0;
    // The values the shape is built from; a change rebuilds the shape at the next sync.
    using ShapeKey = std::array<float, 10>;
    virtual ShapeKey ShapeKeyOf(const glm::vec3& scale) const = 0;
    // False while the collider has nothing to build from (an empty mesh, no terrain data).
    virtual bool HasShape() const { return true; }

private:
    friend class PhysicsScene;

    NotCopied<Physics> physics_;
    NotCopied<PhysicsBody> body_;
    std::uint64_t order_ = 0;  // registration order, for stable query results
    // Where the current sync wants it: in the body of `wantedOwner_`, or standing alone.
    NotCopied<Rigidbody> wantedOwner_;
    bool wantedAlone_ = false;
    // What its place was worked out from (enabled and active, has a shape, is a trigger).
    std::uint8_t placedFrom_ = 0;
    // Its object's active state when placed.
    bool placedActive_ = false;
};
