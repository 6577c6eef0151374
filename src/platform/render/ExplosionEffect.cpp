/*
 * Draws explosions as camera-facing squares whose colour travels in their matrices. AddTo notes
 * when it first sees an object, then each frame hands its age, scaled radius and seed to At, which
 * works out the particles from those alone, so no particle state is kept between frames. The
 * batches point at this object's own materials, so it must stay in place until the list has been
 * drawn.
 */
#include "platform/render/ExplosionEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/ExplosionLook.h"

namespace {

constexpr float kPi = 3.14159265f;

// A repeatable draw in [0, 1) for particle `i`, property `k` of the explosion `seed`.
float Draw(unsigned seed, int i, int k) {
    // Unsigned arithmetic wraps by definition, so the same inputs give the same hash everywhere.
    // Only 24 bits are kept because a float holds them exactly, so the result cannot round up to
    // 1.
    unsigned h =
        seed * 747796405u + static_cast<unsigned>(i) * 2891336453u + static_cast<unsigned>(k) * 277803737u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// A unit vector whose height lies between `minUp` and 1: with `minUp` 0.25 and a draw of 0.5, y is
// 0.625 and r about 0.78. It uses properties 0 and 1, so callers take theirs from 2 upwards.
glm::vec3 Direction(unsigned seed, int i, float minUp) {
    const float a = Draw(seed, i, 0) * 2.0f * kPi;
    const float y = minUp + (1.0f - minUp) * Draw(seed, i, 1);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(a), y, r * std::sin(a)};
}

// Eases from 0 to 1 between the edges, which must differ because their distance is a divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A soft round puff (smoke, fire) or a hard bright dot (sparks), white, shape in alpha.
std::shared_ptr<Texture2D> Blob(const char* name, float hardness) {
    constexpr int kSide = 64;
    auto t = std::make_shared<Texture2D>(kSide, kSide);
    t->name = name;
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The half moves the sample to the pixel's centre, so the blob is symmetric: the first
            // and last columns lie at -0.984 and 0.984.
            const glm::vec2 p = (glm::vec2(x, y) + 0.5f) / static_cast<float>(kSide) * 2.0f - 1.0f;
            const float r2 = glm::dot(p, p);
            // A higher hardness shrinks the bright middle: at r2 = 0.5, alpha is about 0.38 for
            // 1.4 but 0.03 for 5. The corners must skip the power, which has no real value for a
            // negative base and a fractional exponent.
            const float a = r2 >= 1.0f ? 0.0f : std::pow(1.0f - r2, hardness);
            t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
        }
    }
    t->Apply();
    return t;
}

constexpr int kSmoke = 8, kFire = 10, kSparks = 18;
// In seconds, whatever the `lifetime`; a shorter lifetime cuts the fire off.
constexpr float kFireEnd = 0.9f;

}  // namespace

ExplosionEffect::Particles ExplosionEffect::At(float age, float radius, unsigned seed) const {
    Particles out;
    // Past this check life lies in [0, 1), so the sine below is never negative under its
    // fractional power.
    if (lifetime <= 0.0f || age < 0.0f || age >= lifetime || radius <= 0.0f)
        return out;
    const float life = age / lifetime;

    // Smoke: starts as the fire takes hold, climbs, spreads and thins out by the end.
    const float thickness = 0.7f * std::pow(std::sin(kPi * life), 0.6f) * Smooth(0.0f, 0.15f, age);
    for (int i = 0; i < kSmoke && thickness > 0.0f; ++i) {
        const glm::vec3 d = Direction(seed, i, 0.0f);
        const float climb = (0.6f + 0.5f * Draw(seed, i, 2)) * life * 1.4f;
        // Only the sideways part of the direction is used; height comes from the climb. Halfway
        // through life with a draw of 0.5, climb is 0.595, so a radius of 3 puts the puff about
        // 2.7 up.
        const glm::vec3 offset = glm::vec3(d.x, 0.0f, d.z) * radius * (0.35f + 0.6f * life) +
                                 glm::vec3(0.0f, radius * (0.3f + climb), 0.0f);
        const float size = radius * (1.2f + 1.6f * life) * (0.8f + 0.4f * Draw(seed, i, 3));
        const float grey = (0.12f + 0.38f * life) * (0.85f + 0.3f * Draw(seed, i, 4));
        out[Smoke].push_back({offset, size, {grey, grey * 0.95f, grey * 0.9f, thickness}});
    }

    // Fireball: swells fast, rises a little and burns out, a white-yellow core inside orange
    // billows that darken to red.
    if (age < kFireEnd) {
        const float burn = age / kFireEnd;
        // Full size is reached after a quarter of a second, quickly at first: at 0.125 s grow is
        // 0.5 and swell already 0.75.
        const float grow = 1.0f - std::min(1.0f, age / 0.25f);
        const float swell = 1.0f - grow * grow;
        // Opaque until 35% of the burn (0.315 s) and down to 0 at its end, so the fire does not
        // vanish abruptly.
        const float alpha = 1.0f - Smooth(0.35f, 1.0f, burn);
        for (int i = 0; i < kFire; ++i) {
            // The core comes last in the batch, so it shows through the billows drawn before it.
            const bool core = i >= kFire - 3;
            const glm::vec3 hot = core ? glm::vec3(1.0f, 0.96f, 0.72f) : glm::vec3(1.0f, 0.62f, 0.16f);
            const glm::vec3 mid = core ? glm::vec3(1.0f, 0.66f, 0.18f) : glm::vec3(0.92f, 0.34f, 0.07f);
            const glm::vec3 cool = core ? glm::vec3(0.7f, 0.2f, 0.05f) : glm::vec3(0.38f, 0.1f, 0.05f);
            // Two blends that meet at `mid` when burn is 0.4; at 0.7 the colour is halfway from
            // `mid` to `cool`.
            const glm::vec3 colour =
                burn < 0.4f ? glm::mix(hot, mid, burn / 0.4f) : glm::mix(mid, cool, (burn - 0.4f) / 0.6f);
            // Adding 100 here and 200 for the sparks keeps the three kinds from sharing draws
            // under one seed.
            const glm::vec3 d = Direction(seed, i + 100, -0.3f);
            const float reach = core ? 0.15f : 0.6f;
            const glm::vec3 offset =
                d * radius * reach * swell + glm::vec3(0.0f, radius * 0.35f * burn, 0.0f);
            const float size =
                radius * (core ? 0.8f : 0.75f + 0.5f * Draw(seed, i + 100, 3)) * (0.35f + 0.9f * swell);
            out[Fire].push_back({offset, size, {colour, alpha}});
        }
    }

    // Sparks: thrown up and out, falling under gravity, each dying at its own time.
    const float gravity = 9.8f * radius / 3.0f;
    for (int i = 0; i < kSparks; ++i) {
        // Between 0.5 and 1.1 seconds. Skipping dead sparks also keeps `fade` above 0.
        const float dies = 0.5f + 0.6f * Draw(seed, i + 200, 4);
        if (age >= dies)
            continue;
        // Speed grows with the radius just as gravity does, so a larger explosion is the same
        // pattern scaled up. At radius 3 gravity is 9.8 and speeds run from 9 to 21.
        const glm::vec3 v = Direction(seed, i + 200, 0.25f) * radius * (3.0f + 4.0f * Draw(seed, i + 200, 5));
        const glm::vec3 offset = v * age - glm::vec3(0.0f, 0.5f * gravity * age * age, 0.0f);
        const float fade = 1.0f - age / dies;
        out[Spark].push_back({offset, radius * 0.12f, {1.0f, 0.8f + 0.2f * fade, 0.4f, fade}});
    }
    return out;
}

// Fills the textures once, on the first frame that tracks an explosion. Both arrays follow the
// order of `Kind`.
void ExplosionEffect::Prepare() {
    if (prepared_)
        return;
    prepared_ = true;
    const char* names[kKinds] = {"explosion_smoke", "explosion_fire", "explosion_sparks"};
    const float hardness[kKinds] = {1.4f, 2.0f, 5.0f};
    for (int k = 0; k < kKinds; ++k) {
        Material& m = materials_[static_cast<std::size_t>(k)];
        m.name = names[k];
        m.unlit = true;
        m.transparent = true;
        // Must be on, since AddTo writes each particle's colour into its matrix.
        m.instanceTint = true;
        m.mainTexture = Blob(names[k], hardness[k]);
    }
}

void ExplosionEffect::AddTo(World& world, const RenderView& view, DrawList& list) {
    const double now = world.clock().time;
    // Destroyed objects go first, because the drawing loop below uses `t.object` without checking
    // it again.
    std::erase_if(tracked_, [](const Tracked& t) { return !t.object; });
    for (ExplosionLook* look : world.FindObjectsOfType<ExplosionLook>()) {
        SceneObject* o = &look->gameObject();
        // An entry stays as long as its object exists, even after the particles have ended;
        // dropping it sooner would make the explosion start again.
        const bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                       [&](const Tracked& t) { return t.object.Get() == o; });
        if (!known)
            tracked_.push_back({o, now, nextSeed_++});
    }
    if (tracked_.empty())
        return;
    Prepare();
    // The camera's right, up and backward axes: every particle's square faces the eye.
    const glm::mat4 toWorld = glm::inverse(view.view);
    const glm::vec3 right(toWorld[0]), up(toWorld[1]), back(toWorld[2]);
    std::array<DrawBatch, kKinds> batches;
    for (int k = 0; k < kKinds; ++k)
        batches[static_cast<std::size_t>(k)] = {
            BuiltinMeshes::Quad().get(), &materials_[static_cast<std::size_t>(k)], {}};
    for (const Tracked& t : tracked_) {
        // A hidden object keeps its entry and birth time, so it reappears at its present age, not
        // from the beginning.
        if (!t.object->activeInHierarchy())
            continue;
        const ExplosionLook* look = t.object->GetComponent<ExplosionLook>();
        if (!look || !look->enabled)
            continue;
        const Transform& at = t.object->transform();
        // Subtracted as doubles before narrowing, so ages stay precise late in a long run. Only
        // the x scale counts towards the radius.
        const Particles particles =
            At(static_cast<float>(now - t.bornAt), look->radius * at.localScale().x, t.seed);
        for (int k = 0; k < kKinds; ++k) {
            for (const Particle& p : particles[static_cast<std::size_t>(k)]) {
                glm::mat4 m(glm::vec4(right * p.size, 0.0f), glm::vec4(up * p.size, 0.0f),
                            glm::vec4(back, 0.0f), glm::vec4(at.position() + p.offset, 1.0f));
                // The first index is the column, so these four fill the bottom row, which is
                // otherwise 0, 0, 0, 1 in such a placement.
                m[0][3] = p.color.r;
                m[1][3] = p.color.g;
                m[2][3] = p.color.b;
                m[3][3] = p.color.a;
                batches[static_cast<std::size_t>(k)].models.push_back(m);
            }
        }
    }
    // Kinds without particles add no draw call; the rest are appended as smoke, fire, then sparks.
    for (DrawBatch& b : batches) {
        if (!b.models.empty())
            list.transparent.push_back(std::move(b));
    }
}
