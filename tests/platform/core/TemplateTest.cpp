/*
 * Checks how a World copies a template tree into live objects: which references are redirected
 * into the copy, which are left alone, and when nodes start and stop existing. SetUp builds one
 * small tree by hand; the tests then instantiate, step, destroy or load a scene and look at what
 * remains. Ref handles are the second subject, since they have to read empty once their target is
 * gone.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {

// Mixes plain values, references into the tree and one reference out of it, so a single copy
// exercises each treatment. The Awake count tells a live copy from a dormant template.
class Linker : public Cloneable<Linker> {
public:
    int power = 0;
    std::vector<int> kinds;
    Ref<Transform> inner;    // a node inside the same template
    Ref<SceneObject> outer;  // an object outside it
    std::vector<Ref<Transform>> wheels;
    int awakened = 0;
    void Awake() override { ++awakened; }
};

class TemplateTest : public ::testing::Test {
protected:
    World world;
    SceneObject* templ = nullptr;
    SceneObject* gun = nullptr;
    SceneObject* outside = nullptr;

    void SetUp() override {
        outside = world.CreateObject("outside");
        templ = world.CreateTemplate("tank");
        templ->tag = "Bullet";
        templ->layer = 9;
        // Creation order fixes the child indices the tests rely on: gun is child 0, wheel is child
        // 1.
        gun = world.CreateObject("gun", &templ->transform());
        gun->transform().SetLocalPosition({0, 1, 2});
        SceneObject* wheel = world.CreateObject("wheel", &templ->transform());
        auto* link = templ->AddComponent<Linker>();
        link->power = 20;
        link->kinds = {0, 1, 2};
        link->inner = &gun->transform();
        link->outer = outside;
        // Listed in the reverse of child order, so remapping by position instead of by identity
        // would fail. The gun also appears in inner, and both references must land on the same
        // copied node.
        link->wheels = {Ref<Transform>(&wheel->transform()), Ref<Transform>(&gun->transform())};
    }
};

TEST_F(TemplateTest, TemplateIsNeverSteppedOrFound) {
    world.Step(0.02f);
    EXPECT_EQ(templ->GetComponent<Linker>()->awakened, 0);
    EXPECT_EQ(world.Find("tank"), nullptr);
    EXPECT_EQ(world.Find("gun"), nullptr);
}

TEST_F(TemplateTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    SceneObject* copy = world.Instantiate(*templ, {10, 0, 5}, glm::quat(1, 0, 0, 0));
    auto* link = copy->GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(copy->name, "tank(Clone)");
    EXPECT_EQ(copy->tag, "Bullet");
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(link->power, 20);
    EXPECT_EQ(link->kinds, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(link->awakened, 1);
    ASSERT_EQ(copy->transform().childCount(), 2);
    Transform* copiedGun = copy->transform().GetChild(0);
    EXPECT_EQ(link->inner.Get(), copiedGun);
    EXPECT_EQ(link->wheels[0].Get(), copy->transform().GetChild(1));
    EXPECT_EQ(link->wheels[1].Get(), copiedGun);
    EXPECT_EQ(link->outer.Get(), outside);
    // The root at (10, 0, 5), unturned, plus the gun's local (0, 1, 2) gives (10, 1, 7).
    EXPECT_EQ(copiedGun->position(), glm::vec3(10, 1, 7));
    // The template itself still points at its own nodes.
    EXPECT_EQ(templ->GetComponent<Linker>()->inner.Get(), &gun->transform());
}

TEST_F(TemplateTest, CopyUnderAParentAndCopyOfALiveObject) {
    SceneObject* holder = world.CreateObject("holder");
    holder->transform().SetPosition({1, 2, 3});
    SceneObject* copy = world.Instantiate(*templ, {0, 0, 0}, glm::quat(1, 0, 0, 0), &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    // The position given to Instantiate is a world position even with a parent: read as local, it
    // would have put the copy at (1, 2, 3).
    EXPECT_EQ(copy->transform().position(), glm::vec3(0, 0, 0));
    // The source here is itself a live copy, so its references to its own nodes must be remapped
    // once more.
    SceneObject* second = world.Instantiate(*copy, &holder->transform());
    EXPECT_EQ(second->GetComponent<Linker>()->inner.Get(), second->transform().GetChild(0));
    EXPECT_EQ(holder->transform().childCount(), 2);
}

TEST_F(TemplateTest, HandlesReadEmptyOnceTheObjectIsDestroyed) {
    SceneObject* copy = world.Instantiate(*templ, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Ref<SceneObject> object(copy);
    Ref<Linker> component(copy->GetComponent<Linker>());
    Ref<Transform> child(copy->transform().GetChild(0));
    world.Destroy(copy);
    EXPECT_TRUE(object);  // still there for the rest of the frame
    world.Step(0.01f);
    EXPECT_FALSE(object);
    // Only the root was passed to Destroy; its components and children go with it.
    EXPECT_FALSE(component);
    EXPECT_FALSE(child);
    EXPECT_EQ(component.Get(), nullptr);
}

TEST_F(TemplateTest, TemplatesGoWithTheirSceneUnlessKept) {
    world.RegisterScene(0, [](World&) {});
    Ref<SceneObject> handle(templ);
    // From here on templ is a bare pointer to a destroyed object, so only the handle may be asked.
    world.LoadSceneNow(0);
    EXPECT_FALSE(handle);
}

}  // namespace
