/*
 * Pins down when a World calls each step of its components: waking, starting, fixed and frame
 * updates, and destruction, across frames, scene loads and teardown. Most tests build objects,
 * advance time with Step and compare the text entries that Recorder components leave in one shared
 * journal. Entry order shows call order, and clearing the journal between steps narrows a check to
 * a single frame. Small components defined inside the tests act from within their own Awake,
 * Update or OnDestroy, where changes to the world have to be deferred. The last tests cover
 * lookups by name and by type.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/World.h"
#include "support/Recorder.h"

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports OnDestroy
    World world;

    // The pointer is static, so Recorders in any world write here; the teardown test relies on
    // this to count entries from a second, local world.
    void SetUp() override { Recorder::journal = &journal; }
    void TearDown() override { Recorder::journal = nullptr; }

    // The world keeps the object and its component. Tests that check for destruction hold a Ref,
    // which turns false, rather than testing this raw pointer.
    Recorder* Make(const std::string& label, Transform* parent = nullptr) {
        return world.CreateObject(label, parent)->AddComponent<Recorder>();
    }
    long Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
};

// Spawns a Recorder from inside its own Update, to see when the newcomer starts.
class Spawner : public Cloneable<Spawner> {
public:
    bool done = false;
    void Update() override {
        if (done)
            return;
        // Without this flag every frame would create another "late", and the second frame's
        // journal would hold an extra "late.Awake".
        done = true;
        world().CreateObject("late")->AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, AwakeAtCreationStartBeforeFirstUpdateInCreationOrder) {
    Make("a");
    Make("b");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake"}));
    journal.clear();
    world.Step(0.01f);  // no fixed step yet: 0.01 < 0.02
    // Both Starts come before the first Update: the steps run in passes over all components, not
    // object by object.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    journal.clear();
    world.Step(0.01f);  // accumulated 0.02: one fixed step, before the frame steps
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, SceneBuildWakesEverythingAfterTheBuilderFinished) {
    // A component that looks another object up at creation must find it even when made first.
    struct Finder : Cloneable<Finder> {
        bool found = false;
        // Outside a scene build Awake runs as soon as the component is added. If it did so here,
        // "later" would not exist yet and found would stay false.
        void Awake() override { found = world().Find("later") != nullptr; }
    };
    world.RegisterScene(0, [](World& w) {
        w.CreateObject("finder")->AddComponent<Finder>();
        w.CreateObject("later");
    });
    world.LoadSceneNow(0);
    EXPECT_TRUE(world.Find("finder")->GetComponent<Finder>()->found);
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    world.CreateObject("spawner")->AddComponent<Spawner>();
    world.Step(0.01f);
    // The newcomer wakes at once, inside the spawner's Update, but gets neither Start nor Update
    // in that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake"}));
    journal.clear();
    world.Step(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivationAndIsNotStepped) {
    SceneObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    Make("child", &parent->transform());
    // 0.02 is long enough for a fixed step, so the empty journal rules out FixedUpdate as well as
    // Awake, Start and Update.
    world.Step(0.02f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.Find("child"), nullptr);
    parent->SetActive(true);
    // No Step lies between activation and this check, so SetActive itself wakes the child.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake"}));
    world.Step(0.01f);
    EXPECT_EQ(Count("child.Start"), 1);
    EXPECT_EQ(Count("child.Update"), 1);
}

TEST_F(LifecycleTest, DisabledComponentSkipsStepsAndStartsWhenEnabled) {
    Recorder* r = Make("a");
    r->enabled = false;
    world.Step(0.02f);
    EXPECT_EQ(Count("a.Start"), 0);
    EXPECT_EQ(Count("a.Update"), 0);
    r->enabled = true;
    // The Start missed while disabled is still owed: it runs once, in the same frame as the first
    // Update.
    world.Step(0.02f);
    EXPECT_EQ(Count("a.Start"), 1);
    EXPECT_EQ(Count("a.Update"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    struct Killer : Cloneable<Killer> {
        Ref<SceneObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim)
                return;
            world().Destroy(victim.Get());
            // Destroy only marks the victim; a lookup later in the same Update still finds it.
            sawVictimAfterDestroy = world().Find("victim") != nullptr;
        }
    };
    Recorder* victim = Make("victim");
    Ref<Recorder> handle(victim);
    auto* killer = world.CreateObject("killer")->AddComponent<Killer>();
    killer->victim = &victim->gameObject();
    world.Step(0.01f);
    EXPECT_TRUE(killer->sawVictimAfterDestroy);
    // Once the frame is over, the Ref to the component and the Ref to its object both read as
    // empty.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(killer->victim);
    EXPECT_EQ(Count("victim.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ComponentsWithEmptyStepsLeaveTheOthersSteppedInOrder) {
    // Components whose class has no steps drop out of the step lists and the lists are packed
    // again; destroying such a component later must not take another's place in them.
    struct Still : Cloneable<Still> {};
    std::vector<Ref<SceneObject>> still;
    for (const char* name : {"s1", "s2", "s3"})
        still.emplace_back(&world.CreateObject(name)->AddComponent<Still>()->gameObject());
    Make("a");
    Make("b");
    world.Step(0.02f);
    world.Step(0.02f);
    // These requests take effect during the next Step, after "c" has been made.
    for (Ref<SceneObject>& s : still)
        world.Destroy(s.Get());
    Make("c");
    world.Step(0.02f);
    // The Awake and Start of "c" are already behind, so the list below holds nothing but steps.
    journal.clear();
    world.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",
                                                 "a.Update", "b.Update", "c.Update"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Recorder* r = Make("a");
    Ref<Recorder> handle(r);
    world.Destroy(&r->gameObject(), 0.5f);
    // Four steps add up to 0.4, short of the 0.5 delay; the fifth reaches it. Only time passed to
    // Step counts.
    for (int i = 0; i < 4; ++i)
        world.Step(0.1f);
    EXPECT_TRUE(handle);
    world.Step(0.1f);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    Recorder* parent = Make("parent");
    Recorder* child = Make("child", &parent->transform());
    Ref<Recorder> childHandle(child);
    world.Destroy(&parent->gameObject());
    world.Step(0.01f);
    EXPECT_FALSE(childHandle);
    // The child goes with its parent, and its handler runs once, not once for each of them.
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_EQ(world.objectCount(), 0u);
}

// Tearing a world down runs every destroy handler once, also those of objects a handler
// created on the way (a wreck leaving debris behind).
TEST_F(LifecycleTest, TeardownAlsoDestroysWhatDestroyHandlersCreate) {
    struct Wreck : Cloneable<Wreck> {
        void OnDestroy() override {
            for (int i = 0; i < 64; ++i)
                world().CreateObject("debris")->AddComponent<Recorder>();
        }
    };
    {
        // The inner scope ends this world before the counts are read, so its whole teardown is in
        // the journal.
        World doomed;
        for (int i = 0; i < 3; ++i)
            doomed.CreateObject("wreck")->AddComponent<Wreck>();
        doomed.CreateObject("bystander")->AddComponent<Recorder>();
    }
    EXPECT_EQ(Count("bystander.OnDestroy"), 1);
    // Three wrecks leave 64 pieces each: 192 objects added during teardown to a world that held
    // four.
    EXPECT_EQ(Count("debris.Awake"), 3 * 64);
    EXPECT_EQ(Count("debris.OnDestroy"), 3 * 64);
}

TEST_F(LifecycleTest, SceneLoadHappensAfterTheFrameAndKeepsSurvivors) {
    struct Loader : Cloneable<Loader> {
        bool stillHere = false;
        void Update() override {
            // A request only: the running scene, this component included, lasts until the frame
            // ends.
            world().LoadScene(1);
            stillHere = world().Find("plain") != nullptr;
        }
    };
    struct Counter : Cloneable<Counter> {
        int value = 0;
    };
    world.RegisterScene(0, [](World& w) {
        w.CreateObject("plain")->AddComponent<Loader>();
        SceneObject* keeper = w.CreateObject("keeper");
        // 7 differs from the default 0, so reading it back after the load proves this very object
        // survived.
        keeper->AddComponent<Counter>()->value = 7;
        w.DontDestroyOnLoad(keeper);
    });
    world.RegisterScene(1, [](World& w) { w.CreateObject("scene1"); });
    world.LoadSceneNow(0);
    auto* loader = world.Find("plain")->GetComponent<Loader>();
    // Taken before the Step that destroys the loader, since the raw pointer cannot be used
    // afterwards.
    Ref<Loader> loaderHandle(loader);
    world.Step(0.01f);
    EXPECT_FALSE(loaderHandle);
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_NE(world.Find("scene1"), nullptr);
    EXPECT_EQ(world.Find("plain"), nullptr);
    ASSERT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(world.Find("keeper")->GetComponent<Counter>()->value, 7);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveLiveObjects) {
    // All three objects share one name, so only their state decides which one Find returns.
    world.CreateObject("x")->SetActive(false);
    world.CreateTemplate("x");
    EXPECT_EQ(world.Find("x"), nullptr);
    SceneObject* live = world.CreateObject("x");
    EXPECT_EQ(world.Find("x"), live);
}

TEST_F(LifecycleTest, ComponentsFoundByTypeInHierarchyDepthFirst) {
    SceneObject* root = world.CreateObject("root");
    SceneObject* a = world.CreateObject("a", &root->transform());
    SceneObject* a1 = world.CreateObject("a1", &a->transform());
    SceneObject* b = world.CreateObject("b", &root->transform());
    auto* r1 = a1->AddComponent<Recorder>();
    auto* r2 = b->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    // Depth first reaches a1, two levels down under "a", before "b", which is a direct child of
    // the root.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r1);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r1, r2}));
    // The upward search begins at the object itself, not at its parent.
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(), r1);
    EXPECT_EQ(b->GetComponentInParent<Transform>(), &b->transform());
    // Switching off "a" also hides a1 beneath it from the default search; passing true brings it
    // back.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r2);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r1);
}

// Searches by type keep up with components made, deactivated and destroyed after the first one.
TEST_F(LifecycleTest, SearchesByTypeFollowTheWorldAfterTheFirstSearch) {
    using List = std::vector<Recorder*>;
    Recorder* a = Make("a");
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), List{a});
    Recorder* b = Make("b");
    world.CreateTemplate("t")->AddComponent<Recorder>();
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (List{a, b}));
    // A search by base class must also list components made after the first search.
    const std::vector<Component*> all = world.FindObjectsOfType<Component>();
    EXPECT_NE(std::find(all.begin(), all.end(), b), all.end());
    a->gameObject().SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), b);
    a->gameObject().SetActive(true);
    // Removes the component alone, and only once the next Step has run.
    world.Destroy(b);
    world.Step(0.01f);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), List{a});
    world.Destroy(&a->gameObject());
    // Made while the destruction of "a" is still pending, so one frame both drops an entry and
    // keeps a new one.
    Recorder* c = Make("c");
    world.Step(0.01f);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(), List{c});
}

}  // namespace
