#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

class Car;
class Terrain;

// Watches, after every physics step (add it to the world after the physics), how far each living
// vehicle's lowest point lies under the terrain surface at its x, z, and how many wreck parts fly
// about as debris bodies.
class GroundWatch : public EngineSystem {
public:
    // Deeper than this under the surface counts as below ground.
    static constexpr float kTolerance = 0.3f;

    void FixedStep(World& world, float dt) override;

    // Summed over living vehicles: seconds spent below ground.
    double belowGroundSeconds() const { return belowGroundSeconds_; }
    int mostDebris() const { return mostDebris_; }

    // The lowest point of the vehicle's own colliders, in world y.
    static float LowestPoint(const Car& car);

private:
    Ref<Terrain> terrain_;
    double belowGroundSeconds_ = 0.0;
    int mostDebris_ = 0;
};
