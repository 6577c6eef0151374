#pragma once

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

class Car;
class Transform;
class Terrain;

// Watches, after every physics step (add it to the world after the physics), how far each living
// vehicle's lowest point lies under the terrain surface at its x, z, and how many wreck parts fly
// about as debris bodies. It reads the world's type indexes rather than asking every body what
// it carries, so it is cheap enough to leave on in every run.
class GroundWatch : public EngineSystem {
public:
    // Deeper than this under the surface counts as below ground.
    static constexpr float kTolerance = 0.3f;

    void FixedStep(World& world, float dt) override;

    // Summed over living vehicles: seconds spent below ground.
    double belowGroundSeconds() const { return belowGroundSeconds_; }
    int mostDebris() const { return mostDebris_; }
    // Wall-clock seconds the watch itself has taken.
    double seconds() const { return seconds_; }

    // The lowest point of the vehicle's own colliders, in world y.
    static float LowestPoint(const Car& car);
    // The points of the vehicle's colliders in its own frame: box corners (w 0) and sphere
    // centres (w their radius), from which the lowest point is found under any turn.
    static std::vector<glm::vec4> Outline(const Car& car);
    // The lowest world y of an outline placed by a transform without a parent.
    static float LowestPoint(const Transform& t, const std::vector<glm::vec4>& outline);

private:
    void Watch(World& world, float dt);

    struct Bound {
        Ref<Car> car;
        std::vector<glm::vec4> outline;
    };
    // The vehicle's outline, taken again for a vehicle not seen before.
    const std::vector<glm::vec4>& CachedOutline(const Car& car);

    Ref<Terrain> terrain_;
    std::unordered_map<const Car*, Bound> bounds_;
    double belowGroundSeconds_ = 0.0;
    int mostDebris_ = 0;
    double seconds_ = 0.0;
};
