#pragma once

#include <vector>

#include <glm/glm.hpp>

class Car;

// Keeps living vehicles from driving into one another. Each vehicle's footprint on the ground is
// its hull box seen from above; a step that would push a footprint deeper into another's is not
// taken, so vehicles stop where they touch (within one step) and may still turn or back away.
class VehicleSpacing {
public:
    static void Join(Car* car);
    static void Leave(Car* car);
    // Whether `car` standing at `to` instead of where it stands would overlap another living
    // vehicle more deeply.
    static bool Blocks(const Car& car, const glm::vec3& to);

    struct Footprint {
        glm::vec2 centre;
        glm::vec2 axes[2];  // unit right and forward on the ground
        glm::vec2 half;     // half width and half length
    };
    // How deep two footprints overlap: the least push along their axes that parts them, 0 apart.
    static float Overlap(const Footprint& a, const Footprint& b);

private:
    static std::vector<Car*>& Cars();
};
