/*
 * Checks which elements receive pointer notices and in what order. Logged boxes write their
 * notices into one shared journal, and each Take returns what was written since the previous one,
 * so a comparison covers both the receivers and the sequence. Later siblings lie on top, a hit
 * climbs to the nearest handler above it, and a press stays with its element until the release.
 */
#include "UiFixture.h"

namespace {

using Journal = std::vector<std::string>;
using PointerDispatchTest = UiFixture;

TEST_F(PointerDispatchTest, LaterSiblingIsOnTopOfAnEarlierSiblingsChildren) {
    PointerLog* back = Logged("back", root(), 0, 0, 400, 400);
    Logged("backChild", &back->transform(), 0, 0, 300, 300);
    Logged("front", root(), 200, 200, 400, 400);

    Tap(0, {250, 250});  // under all three
    // `back` also lies under this point but gets no notice, since it is not a parent of `front`.
    EXPECT_EQ(Take(), (Journal{"front.Enter", "front.Down", "front.Up", "front.Click", "front.Exit"}));
    Tap(0, {100, 100});  // the child is over its parent; both are entered
    // Entering runs from the parent down to the child and leaving runs back up, while Down, Up and
    // Click go to the child alone.
    EXPECT_EQ(Take(), (Journal{"back.Enter", "backChild.Enter", "backChild.Down", "backChild.Up",
                               "backChild.Click", "backChild.Exit", "back.Exit"}));
    Tap(0, {1000, 1000});  // nothing there
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerDispatchTest, HiddenOrNonTargetElementsLetThePointerThrough) {
    Logged("back", root(), 0, 0, 400, 400);
    PointerLog* front = Logged("front", root(), 0, 0, 400, 400);
    front->GetComponent<Image>()->raycastTarget = false;
    Tap(0, {10, 10});
    // Index 0 is the Enter, so index 1 names the element that took the press.
    EXPECT_EQ(Take().at(1), "back.Down");
    front->GetComponent<Image>()->raycastTarget = true;
    front->gameObject().SetActive(false);
    Tap(0, {10, 10});
    EXPECT_EQ(Take().at(1), "back.Down");
}

TEST_F(PointerDispatchTest, HitOnAChildWithoutHandlerGoesToTheNearestHandlerAbove) {
    PointerLog* button = Logged("button", root(), 0, 0, 200, 100);
    RectTransform* label = Box("label", &button->transform(), 10, 10, 50, 20);
    label->gameObject().AddComponent<Image>();
    // The point is inside the label, which spans x 10 to 60 and y 10 to 30. Its image takes the
    // hit, but it has no handler, so the button above it in the hierarchy receives the notices.
    Press(0, {20, 20});
    EXPECT_EQ(Take(), (Journal{"button.Enter", "button.Down"}));
}

TEST_F(PointerDispatchTest, ClickOnlyWhenReleasedOverThePressedElement) {
    Logged("a", root(), 0, 0, 100, 100);
    Logged("b", root(), 200, 0, 100, 100);

    Press(0, {50, 50});
    // Within one frame the Exit and Enter notices come before the Drag, which still goes to the
    // pressed element.
    Drag(0, {250, 50});  // onto b: a is left; Up still goes to a, no click anywhere
    Release(0, {250, 50});
    EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Down", "a.Exit", "b.Enter", "a.Drag", "a.Up", "b.Exit"}));

    Press(0, {50, 50});
    // This point lies in the gap between the two boxes, from x 100 to 200, so `a` is left and
    // nothing is entered.
    Drag(0, {150, 50});
    Drag(0, {60, 50});  // back over a before release: that is a click
    Release(0, {60, 50});
    EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Down", "a.Exit", "a.Drag", "a.Enter", "a.Drag", "a.Up",
                               "a.Click", "a.Exit"}));
}

TEST_F(PointerDispatchTest, FingersArePointersOfTheirOwnAndStayInTheTouchList) {
    Logged("left", root(), 0, 0, 100, 100);
    Logged("right", root(), 1800, 0, 100, 100);
    // Both touches are queued before a single step, so they go down in the same frame; Press would
    // spread them over two.
    input.Down(0, {50, 50});
    input.Down(1, {1850, 50});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    input.Up(1, {1850, 50});
    Frame();
    EXPECT_EQ(Take(), (Journal{"left.Enter", "left.Down", "right.Enter", "right.Down", "right.Up",
                               "right.Click", "right.Exit"}));
    // Finger 0 is still down, so index 1 is the second finger, which stays listed in the frame in
    // which it lifts.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(PointerDispatchTest, CancelledTouchReleasesWithoutClickAndDestroyedTargetIsSkipped) {
    PointerLog* a = Logged("a", root(), 0, 0, 100, 100);
    Press(0, {50, 50});
    // The touch is still over `a`, where a normal release would click; a cancel gives Up and Exit
    // without the Click.
    input.Push({PointerEvent::Type::Cancel, 0, {50, 50}});
    Frame();
    EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Down", "a.Up", "a.Exit"}));

    Press(0, {50, 50});
    // The object goes away while it is held, so neither Up, Click nor Exit follows. The journal
    // belongs to the fixture and can still be read.
    world.Destroy(&a->gameObject());
    Frame();
    Release(0, {50, 50});
    EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Down"}));
}

TEST_F(PointerDispatchTest, DisabledHandlerIsNotAReceiver) {
    Logged("back", root(), 0, 0, 100, 100);
    PointerLog* front = Logged("front", root(), 0, 0, 100, 100);
    front->enabled = false;  // its image still blocks, but nothing above it handles pointers
    Tap(0, {50, 50});
    EXPECT_TRUE(Take().empty());
}

}  // namespace
