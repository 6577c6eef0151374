#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class Animator;

// Poses a soldier's limbs each frame from the state of its Animator: legs swing while it runs,
// and at death the whole figure, rifle and arms included, falls on its back.
class SoldierPose : public Cloneable<SoldierPose> {
public:
    // Pivot of the whole figure, at the feet.
    Ref<Transform> figure;
    Ref<Transform> leftLeg;
    Ref<Transform> rightLeg;
    // The gun node: it stays out of the figure, so it is carried along by hand at death.
    Ref<Transform> gun;
    float swingDegrees = 35.0f;
    float bobHeight = 0.04f;

    void Update() override;

private:
    void Pose(float legDegrees, float lift, float fallDegrees);

    // Its Animator, looked up again only while it has none.
    Ref<Animator> animator_;
    glm::vec3 gunPosition_{0.0f};
    glm::quat gunRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool falling_ = false;
};
