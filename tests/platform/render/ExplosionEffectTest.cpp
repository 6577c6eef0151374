#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ExplosionEffect.h"

namespace {

TEST(ExplosionEffect, FireballSwellsThenBurnsOutAndNothingIsLeftAfterItsLifetime) {
    const ExplosionEffect effect;
    const auto start = effect.PuffsAt(0.0f), early = effect.PuffsAt(0.5f), late = effect.PuffsAt(1.8f);
    ASSERT_FALSE(start.empty());
    EXPECT_GT(early[0].scale, start[0].scale);
    EXPECT_LT(late[0].color.a, early[0].color.a);
    // Smoke rises and spreads over the life of the explosion.
    ASSERT_GT(late.size(), 1u);
    EXPECT_GT(late[1].offset.y, early[1].offset.y);
    EXPECT_GT(late[1].scale, early[1].scale);
    for (float age : {2.0f, 2.5f, -0.1f})
        EXPECT_TRUE(effect.PuffsAt(age).empty()) << age;
}

TEST(ExplosionEffect, TaggedObjectsBecomeTransparentBatchesUntilTheyAreOld) {
    World world;
    SceneObject* blast = world.CreateObject("blast");
    blast->tag = "Explosion";
    blast->transform().SetPosition({5, 1, 2});
    world.CreateObject("other");
    ExplosionEffect effect;

    DrawList list;
    effect.AddTo(world, list);
    ASSERT_EQ(list.transparent.size(), 2u);  // fireball, smoke
    EXPECT_EQ(list.transparent[0].models.size(), 1u);
    EXPECT_EQ(list.transparent[1].models.size(), 3u);
    EXPECT_NEAR(glm::distance(glm::vec3(list.transparent[0].models[0][3]), glm::vec3(5, 1, 2)), 0.0f, 1e-5f);
    EXPECT_TRUE(list.opaque.empty());

    for (int i = 0; i < 110; ++i)
        world.Step(0.02f);  // 2.2 s: the object is still there, its look is over
    DrawList later;
    effect.AddTo(world, later);
    EXPECT_TRUE(later.transparent.empty());

    world.DestroyImmediate(blast);
    effect.AddTo(world, later);
    EXPECT_EQ(effect.tracked(), 0);
}

}  // namespace
