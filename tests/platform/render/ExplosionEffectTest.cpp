#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ExplosionEffect.h"
#include "platform/render/ExplosionLook.h"

namespace {

using Kind = ExplosionEffect::Kind;

glm::vec3 Centre(const std::vector<ExplosionEffect::Particle>& ps) {
    glm::vec3 sum(0.0f);
    for (const auto& p : ps)
        sum += p.offset;
    return sum / static_cast<float>(ps.size());
}

TEST(ExplosionEffect, FireSwellsAndBurnsOutSmokeRisesSparksFlyAndFallAllGoneByTheEnd) {
    const ExplosionEffect effect;
    const auto at = [&](float age) { return effect.At(age, 3.0f, 7); };
    const auto start = at(0.02f), swollen = at(0.3f), late = at(1.5f);
    ASSERT_FALSE(start[Kind::Fire].empty());
    EXPECT_GT(swollen[Kind::Fire][0].size, start[Kind::Fire][0].size);
    // Fire goes from bright yellow-white (its core, drawn last) to dark red and out before the
    // smoke does.
    EXPECT_GT(start[Kind::Fire].back().color.g, 0.8f);
    EXPECT_LT(at(0.8f)[Kind::Fire].back().color.g, 0.3f);
    EXPECT_LT(at(0.8f)[Kind::Fire].back().color.a, swollen[Kind::Fire].back().color.a);
    EXPECT_TRUE(late[Kind::Fire].empty());
    // Smoke rises, spreads and thins towards the end.
    ASSERT_FALSE(swollen[Kind::Smoke].empty());
    ASSERT_FALSE(late[Kind::Smoke].empty());
    EXPECT_GT(Centre(late[Kind::Smoke]).y, Centre(swollen[Kind::Smoke]).y);
    EXPECT_GT(late[Kind::Smoke][0].size, swollen[Kind::Smoke][0].size);
    EXPECT_LT(at(1.95f)[Kind::Smoke][0].color.a, late[Kind::Smoke][0].color.a);
    // Sparks leave the centre, and gravity bends them down again.
    ASSERT_FALSE(at(0.1f)[Kind::Spark].empty());
    EXPECT_GT(glm::length(at(0.3f)[Kind::Spark][0].offset), glm::length(at(0.1f)[Kind::Spark][0].offset));
    EXPECT_LT(at(0.45f)[Kind::Spark][0].offset.y - at(0.4f)[Kind::Spark][0].offset.y,
              at(0.1f)[Kind::Spark][0].offset.y - at(0.05f)[Kind::Spark][0].offset.y);
    for (float age : {2.0f, 2.5f, -0.1f}) {
        for (const auto& kind : at(age))
            EXPECT_TRUE(kind.empty()) << age;
    }
    // Another seed, another pattern; the same seed, the same one.
    EXPECT_NE(effect.At(0.3f, 3.0f, 8)[Kind::Spark][0].offset, swollen[Kind::Spark][0].offset);
    EXPECT_EQ(effect.At(0.3f, 3.0f, 7)[Kind::Spark][0].offset, swollen[Kind::Spark][0].offset);
}

TEST(ExplosionEffect, AnyNumberOfExplosionsIsThreeCameraFacingBatchesUntilTheyAreOld) {
    World world;
    std::vector<SceneObject*> blasts;
    for (int i = 0; i < 10; ++i) {
        SceneObject* blast = world.CreateObject("blast");
        blast->AddComponent<ExplosionLook>();
        blast->transform().SetPosition({5.0f + 10.0f * i, 1, 2});
        blasts.push_back(blast);
    }
    world.CreateObject("other");
    ExplosionEffect effect;
    const RenderView view = RenderView::LookAt({0, 5, -20}, {5, 1, 2}, 60.0f, 640, 360);

    DrawList first;
    effect.AddTo(world, view, first);  // seen now: fire and sparks, no smoke yet
    EXPECT_EQ(first.transparent.size(), 2u);
    for (int i = 0; i < 15; ++i)
        world.Step(0.02f);
    DrawList list;
    effect.AddTo(world, view, list);
    ASSERT_EQ(list.transparent.size(), 3u);  // smoke, fire, sparks
    EXPECT_TRUE(list.opaque.empty());
    const std::size_t fire = list.transparent[1].models.size();
    EXPECT_EQ(fire % 10, 0u);
    for (const DrawBatch& b : list.transparent) {
        EXPECT_TRUE(b.material->instanceTint);
        for (const glm::mat4& m : b.models) {
            // The square lies in the screen's plane, facing the eye; its colour rides in the bottom row.
            glm::mat4 placement = m;
            placement[0][3] = placement[1][3] = placement[2][3] = 0.0f;
            placement[3][3] = 1.0f;
            const glm::vec3 facing = glm::normalize(glm::vec3(placement * glm::vec4(0, 0, 1, 0)));
            const glm::vec3 toEye = glm::normalize(view.eye - glm::vec3(5, 1, 2));
            EXPECT_GT(glm::dot(facing, toEye), 0.999f);
            EXPECT_GT(m[3][3], 0.0f);
        }
    }

    for (int i = 0; i < 95; ++i)
        world.Step(0.02f);  // 2.2 s: the objects are still there, their look is over
    DrawList later;
    effect.AddTo(world, view, later);
    EXPECT_TRUE(later.transparent.empty());

    for (SceneObject* b : blasts)
        world.DestroyImmediate(b);
    effect.AddTo(world, view, later);
    EXPECT_EQ(effect.tracked(), 0);
}

}  // namespace
