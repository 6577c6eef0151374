#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/RenderView.h"

class World;

// The look of explosions: every object with an ExplosionLook becomes camera-facing particles,
// a fireball that swells and burns out, smoke that rises, grows and thins, and sparks that fly
// out and fall, all faded out by `lifetime` seconds after it was first seen. Each kind is one
// instanced batch for every explosion on screen (the colour of each particle rides in its
// instance), so ten explosions cost the same three draw calls as one.
class ExplosionEffect {
public:
    enum Kind { Smoke, Fire, Spark, kKinds };
    struct Particle {
        glm::vec3 offset;  // from the explosion's centre, world units
        float size;        // side of its square, world units
        glm::vec4 color;
    };
    using Particles = std::array<std::vector<Particle>, kKinds>;

    float lifetime = 2.0f;

    // The particles of an explosion `age` seconds old with fireball radius `radius`; `seed`
    // varies the pattern. Nothing before it began or once it is `lifetime` old.
    Particles At(float age, float radius, unsigned seed) const;

    // Adds the frame's explosions to `list` as transparent batches facing the view's eye.
    void AddTo(World& world, const RenderView& view, DrawList& list);
    int tracked() const { return static_cast<int>(tracked_.size()); }

private:
    struct Tracked {
        Ref<SceneObject> object;
        double bornAt;
        unsigned seed;
    };
    void Prepare();

    std::vector<Tracked> tracked_;
    unsigned nextSeed_ = 1;
    std::array<Material, kKinds> materials_;
    bool prepared_ = false;
};
