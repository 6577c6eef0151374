#include "platform/render/ExplosionEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/BuiltinMeshes.h"

namespace {

float EaseOut(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace

std::vector<ExplosionEffect::Puff> ExplosionEffect::PuffsAt(float age) const {
    if (lifetime <= 0.0f || age < 0.0f || age >= lifetime)
        return {};
    const float t = age / lifetime;
    std::vector<Puff> puffs;
    // The fireball swells fast in the first third, then burns out from white-yellow to red.
    const float swell = EaseOut(std::min(1.0f, t * 3.0f));
    const float burn = std::pow(1.0f - t, 1.6f);
    const glm::vec3 hot(1.0f, 0.92f, 0.55f), cool(0.95f, 0.3f, 0.05f);
    puffs.push_back(
        {{0.0f, 0.0f, 0.0f}, 0.35f + 0.7f * swell, glm::vec4(glm::mix(hot, cool, t), 0.9f * burn)});
    // Smoke: three puffs that rise and spread, thickest in the middle of the explosion's life.
    const float thickness = 0.55f * std::sin(3.14159265f * t);
    const glm::vec3 smoke = glm::mix(glm::vec3(0.35f, 0.32f, 0.3f), glm::vec3(0.55f), t);
    const glm::vec3 spread[3] = {{0.45f, 0.0f, 0.1f}, {-0.35f, 0.1f, 0.3f}, {0.0f, 0.2f, -0.45f}};
    for (const glm::vec3& s : spread) {
        const glm::vec3 offset = s * (0.5f + t) + glm::vec3(0.0f, 0.3f + 1.4f * t, 0.0f);
        puffs.push_back({offset, 0.4f + 0.8f * t, glm::vec4(smoke, thickness)});
    }
    return puffs;
}

Material* ExplosionEffect::NextMaterial(std::size_t& used) {
    if (used == materials_.size()) {
        auto m = std::make_unique<Material>();
        m->name = "explosion";
        m->unlit = true;
        m->transparent = true;
        materials_.push_back(std::move(m));
    }
    return materials_[used++].get();
}

void ExplosionEffect::AddTo(World& world, DrawList& list) {
    const double now = world.clock().time;
    std::erase_if(tracked_, [](const Tracked& t) { return !t.object; });
    for (SceneObject* o : world.FindObjectsWithTag(tag)) {
        const bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                       [&](const Tracked& t) { return t.object.Get() == o; });
        if (!known)
            tracked_.push_back({o, now});
    }
    const Mesh* sphere = BuiltinMeshes::Sphere().get();
    std::size_t used = 0;
    for (const Tracked& t : tracked_) {
        if (!t.object->activeInHierarchy())
            continue;
        const Transform& at = t.object->transform();
        const float r = radius * at.localScale().x;
        const std::vector<Puff> puffs = PuffsAt(static_cast<float>(now - t.bornAt));
        // Fireball and smoke are one colour each per explosion: one batch each.
        for (std::size_t i = 0; i < puffs.size(); ++i) {
            const Puff& p = puffs[i];
            if (i <= 1) {
                Material* m = NextMaterial(used);
                m->color = p.color;
                list.transparent.push_back({sphere, m, {}});
            }
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), at.position() + p.offset * r),
                                               glm::vec3(p.scale * r));
            list.transparent.back().models.push_back(model);
        }
    }
}
