/*
 * Checks how an event keeps and calls its listeners: their order and argument, what happens when a
 * bound object dies, changes made while a call is running, and copying from a template. Small
 * counting components serve as targets, so a test can tell from their counts which bindings were
 * reached. Destroying a target takes effect with the next world step, so the lifetime test steps
 * the world before it looks at the event again.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"

namespace {

// Counts its calls and keeps the last argument. As a component it lives and dies with its scene
// object, which lets a test take a bound target away or copy it along with a template.
class Counter : public Cloneable<Counter> {
public:
    int calls = 0;
    float last = 0.0f;
    void Hit() { ++calls; }
    void Take(float v) {
        ++calls;
        last = v;
    }
};

class EventTest : public ::testing::Test {
protected:
    World world;
    Counter* Make(const std::string& name) { return world.CreateObject(name)->AddComponent<Counter>(); }
};

TEST_F(EventTest, CallsListenersInOrderWithTheArgument) {
    Event<float> e;
    std::vector<std::string> order;
    Counter* c = Make("c");
    e.AddListener([&](float) { order.push_back("first"); });
    e.AddListener(c, &Counter::Take);
    e.AddListener([&](float v) { order.push_back("third " + std::to_string(static_cast<int>(v))); });
    e.Invoke(7.0f);
    // The counter writes nothing to `order`, so its call shows up in `last` instead.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third 7"}));
    EXPECT_EQ(c->last, 7.0f);
}

TEST_F(EventTest, BindingToADestroyedObjectNeverReachesItAndIsDropped) {
    Event<> e;
    Counter* gone = Make("gone");
    Counter* kept = Make("kept");
    e.AddListener(gone, &Counter::Hit);
    e.AddListener(&gone->gameObject(), [gone] { gone->Hit(); });  // guarded by its owner's life
    e.AddListener(Ref<Counter>(kept), &Counter::Hit);
    e.Invoke();
    EXPECT_EQ(gone->calls, 2);

    world.Destroy(&gone->gameObject());
    world.Step(0.01f);  // gone's memory is freed here: a call would be a use after free
    // Both bindings to `gone` have left the count before any further Invoke; the one to `kept`
    // remains.
    EXPECT_EQ(e.listenerCount(), 1);
    e.Invoke();
    EXPECT_EQ(kept->calls, 2);
}

TEST_F(EventTest, ChangesDuringACallTakeEffectSafely) {
    Event<> e;
    int later = 0;
    int second = 0;
    // Captured by reference because the first listener is added before this id is known; by the
    // time of the Invoke it holds the real one.
    Event<>::ListenerId secondId = 0;
    e.AddListener([&] {
        e.AddListener([&] { ++later; });
        e.RemoveListener(secondId);
    });
    secondId = e.AddListener([&] { ++second; });
    e.Invoke();
    EXPECT_EQ(later, 0);   // added during the call: runs from the next one
    EXPECT_EQ(second, 0);  // removed before its turn
    // The first listener adds yet another counting listener here, which again has to wait for a
    // later call, so `later` becomes 1 and not 2.
    e.Invoke();
    EXPECT_EQ(later, 1);
    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST_F(EventTest, TemplateCopyBindsToItsOwnCopyOfTheTarget) {
    SceneObject* templ = world.CreateTemplate("panel");
    auto* button = templ->AddComponent<Button>();
    // `inner` sits inside the template and `outside` does not. Copying redirects the first binding
    // to the copied child and leaves the second on the same object.
    auto* inner = world.CreateObject("inner", &templ->transform())->AddComponent<Counter>();
    Counter* outside = Make("outside");
    button->onClick.AddListener(inner, &Counter::Hit);
    button->onClick.AddListener(outside, &Counter::Hit);

    SceneObject* copy = world.Instantiate(*templ);
    copy->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(inner->calls, 0);
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().GetComponent<Counter>()->calls, 1);
    EXPECT_EQ(outside->calls, 1);
}

}  // namespace
