/*
 * Turns the Animator's state and normalised time into leg angles, a lift and a fall angle on every
 * Update, which Pose then writes to the nodes. Nodes that are not set are skipped. The gun is left
 * alone until death, when its pose is stored once and turned along with the figure.
 */
#include "content/looks/SoldierPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/MathUtil.h"

void SoldierPose::Update() {
    if (!animator_)
        animator_ = GetComponent<Animator>();
    const Animator* anim = animator_.Get();
    if (!anim)
        return;
    const float t = anim->normalizedTime();
    if (anim->IsInState("Run")) {
        const float phase = glm::two_pi<float>() * t;
        // The lift peaks twice per cycle, when the legs pass each other. At t = 0.25 the legs are
        // 35 degrees out with no lift; at t = 0.5 they are together and the lift is 0.04.
        Pose(swingDegrees * std::sin(phase), bobHeight * std::abs(std::cos(phase)), 0.0f);
    } else if (anim->IsInState("Dead")) {
        if (!falling_ && gun) {
            // The gun's aim at the moment of death, which the fall then turns over.
            gunPosition_ = gun->localPosition();
            gunRotation_ = gun->localRotation();
        }
        falling_ = true;
        const float k = std::clamp(t, 0.0f, 1.0f);
        // Eases in, as a body gathers speed while it falls.
        Pose(0.0f, 0.0f, 90.0f * k * k);
    } else {
        Pose(0.0f, 0.0f, 0.0f);
    }
}

void SoldierPose::Pose(float legDegrees, float lift, float fallDegrees) {
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    if (leftLeg)
        leftLeg->SetLocalRotation(MathUtil::AngleAxis(legDegrees, right));
    if (rightLeg)
        rightLeg->SetLocalRotation(MathUtil::AngleAxis(-legDegrees, right));
    const glm::quat fall = MathUtil::AngleAxis(-fallDegrees, right);
    if (figure) {
        figure->SetLocalPosition({0.0f, lift, 0.0f});
        figure->SetLocalRotation(fall);
    }
    if (gun && falling_) {
        // Position and rotation are both turned, so the gun swings about its parent's origin
        // instead of spinning in place. Starting from the stored pose keeps the turn from adding
        // up frame after frame.
        gun->SetLocalPosition(fall * gunPosition_);
        gun->SetLocalRotation(fall * gunRotation_);
    }
}
