/*
 * Decides whether a vehicle's step would push its hull deeper into another living one, working on
 * flat rectangles seen from above. Vehicles enter a shared list through Join and drop out through
 * Leave; Blocks walks that list, builds footprints for close neighbours and compares Overlap
 * before and after the step. The list holds plain pointers, so a car has to leave before it is
 * destroyed.
 */
#include "vehicles/VehicleSpacing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "vehicles/Car.h"

namespace {

// The hull's footprint with the vehicle's root at `at`.
bool FootprintOf(const Car& car, const glm::vec3& at, VehicleSpacing::Footprint& out) {
    const auto* hull = car.GetComponent<BoxCollider>();
    if (!hull)
        return false;
    const Transform& t = car.transform();
    const glm::vec3 right = t.right(), forward = t.forward();
    out.axes[0] = glm::vec2(right.x, right.z);
    out.axes[1] = glm::vec2(forward.x, forward.z);
    for (glm::vec2& axis : out.axes) {
        const float length = glm::length(axis);
        // An axis pointing almost straight up has no direction on the ground and cannot be
        // normalised.
        if (length < 1e-5f)
            return false;
        axis /= length;
    }
    const glm::vec3 centre = at + right * hull->center.x + forward * hull->center.z;
    out.centre = {centre.x, centre.z};
    out.half = {0.5f * hull->size.x, 0.5f * hull->size.z};
    return true;
}

float Reach(const VehicleSpacing::Footprint& f, glm::vec2 axis) {
    // Half the length of the box's shadow on the axis: halves 1 and 2 seen at 45 degrees give
    // about 2.12.
    return f.half.x * std::fabs(glm::dot(f.axes[0], axis)) + f.half.y * std::fabs(glm::dot(f.axes[1], axis));
}

}  // namespace

std::vector<Car*>& VehicleSpacing::Cars() {
    static std::vector<Car*> cars;
    return cars;
}

void VehicleSpacing::Join(Car* car) {
    if (std::find(Cars().begin(), Cars().end(), car) == Cars().end())
        Cars().push_back(car);
}

void VehicleSpacing::Leave(Car* car) {
    std::erase(Cars(), car);
}

float VehicleSpacing::Overlap(const Footprint& a, const Footprint& b) {
    float least = INFINITY;
    for (const glm::vec2 axis : {a.axes[0], a.axes[1], b.axes[0], b.axes[1]}) {
        const float apart = std::fabs(glm::dot(b.centre - a.centre, axis));
        // Reaches of 1 and 1 with centres 1.5 apart overlap by 0.5 on this axis. Two rectangles
        // are apart as soon as one of their four edge directions shows a gap, so the loop can stop
        // there.
        least = std::min(least, Reach(a, axis) + Reach(b, axis) - apart);
        if (least <= 0.0f)
            return 0.0f;
    }
    return least;
}

bool VehicleSpacing::Blocks(const Car& car, const glm::vec3& to) {
    // No two hulls reach each other from further apart than this (the largest half diagonal is
    // about 2.1): most vehicles are passed over on their roots' distance alone.
    constexpr float kNear = 5.0f;
    Footprint now, next;
    bool measured = false;
    for (const Car* other : Cars()) {
        if (other == &car || !other->IsAlive())
            continue;
        const glm::vec3 d = other->transform().position() - to;
        if (d.x * d.x + d.z * d.z >= kNear * kNear)
            continue;
        // The car's own footprints do not depend on the neighbour, so they are built once, at the
        // first one close enough.
        if (!measured) {
            if (!FootprintOf(car, car.transform().position(), now) || !FootprintOf(car, to, next))
                return false;
            measured = true;
        }
        Footprint there;
        // Only a deeper overlap blocks: from 0.4, a step to 0.3 passes and one to 0.5 does not, so
        // touching vehicles can still part.
        if (FootprintOf(*other, other->transform().position(), there) &&
            Overlap(next, there) > Overlap(now, there))
            return true;
    }
    return false;
}
