#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

class World;

// The look of explosions: every object with the tag gets a fireball that swells and burns out
// and smoke that rises, grows and thins, over `lifetime` seconds from when it was first seen.
class ExplosionEffect {
public:
    struct Puff {
        glm::vec3 offset;  // from the explosion's centre, in units of its radius
        float scale;       // sphere radius, in units of the explosion's radius
        glm::vec4 color;
    };

    std::string tag = "Explosion";
    float lifetime = 2.0f;
    // World radius of a fireball at full size, times the object's scale.
    float radius = 3.0f;

    // The spheres an explosion `age` seconds old is drawn as, fireball first; none once it is
    // `lifetime` old or before it began.
    std::vector<Puff> PuffsAt(float age) const;

    // Adds the frame's explosions to `list` as transparent batches.
    void AddTo(World& world, DrawList& list);
    int tracked() const { return static_cast<int>(tracked_.size()); }

private:
    struct Tracked {
        Ref<SceneObject> object;
        double bornAt;
    };
    Material* NextMaterial(std::size_t& used);

    std::vector<Tracked> tracked_;
    std::vector<std::unique_ptr<Material>> materials_;
};
