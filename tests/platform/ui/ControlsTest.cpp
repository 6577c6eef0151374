/*
 * Drives buttons, toggles, sliders and joysticks with simulated touches and checks both what they
 * report and how they look. Each test builds its control from boxes on the fixture's canvas, then
 * sends presses, drags and releases. Each of those steps the world by one frame, so an expectation
 * reads the state after the touch was handled. Touch positions are screen pixels while layout is
 * in canvas units. The two agree at the 1920 x 1080 reference size and differ once a test changes
 * the screen size.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

using ControlsTest = UiFixture;

TEST_F(ControlsTest, ButtonClicksWhileInteractableAndShowsItsPressedLook) {
    RectTransform* r = Box("button", root(), 0, 0, 200, 100);
    auto* image = r->gameObject().AddComponent<Image>();
    auto* button = r->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Press(0, {50, 50});
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(image->DrawColor(), button->pressedColor);
    // The button covers x 0 to 200 and y 0 to 100, so this point is well off it. The press is kept
    // rather than dropped, which is why coming back to (60, 50) before the release still counts as
    // one click.
    Drag(0, {500, 500});
    EXPECT_FALSE(button->pressed());  // held, but the finger is elsewhere
    Drag(0, {60, 50});
    Release(0, {60, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(image->DrawColor(), button->normalColor);

    button->interactable = false;
    Tap(0, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->DrawColor(), button->disabledColor);
}

TEST_F(ControlsTest, ToggleFlipsOnClickReportsTheNewStateAndShowsItsMark) {
    RectTransform* r = Box("toggle", root(), 0, 0, 100, 100);
    r->gameObject().AddComponent<Image>();
    auto* mark = Box("mark", &r->transform(), 10, 10, 80, 80)->gameObject().AddComponent<Image>();
    auto* toggle = r->gameObject().AddComponent<Toggle>();
    toggle->graphic = mark;
    // Sets the starting state silently and before the listener is added, so `seen` holds just the
    // changes made below.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    Tap(0, {50, 50});  // on the mark, which belongs to the toggle
    Tap(0, {50, 50});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark->enabled);

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // no change, no report
    // The two taps left two entries and the first SetIsOn added the third; the repeated call adds
    // none.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(mark->enabled);

    toggle->interactable = false;
    Tap(0, {50, 50});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ControlsTest, SliderFollowsTheDraggingPointerWithinItsRange) {
    input.SetScreenSize(960, 540);  // half scale: the slider spans pixels 50 .. 250
    RectTransform* r = Box("slider", root(), 100, 100, 400, 40);
    r->gameObject().AddComponent<Image>();
    RectTransform* fill = Box("fill", &r->transform(), 0, 0, 0, 0);
    RectTransform* handle = Box("handle", &r->transform(), 0, 0, 20, 40);
    auto* slider = r->gameObject().AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 30;
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Needs the range set first: 0 lies below minValue and is raised to 10.
    slider->SetValueWithoutNotify(0);
    EXPECT_EQ(slider->value(), 10);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // Pixel 100 is (100 - 50) / 200 = 0.25 along the slider, giving 10 + 0.25 * 20 = 15. Pixel 200
    // is 0.75 along and gives 25, and pixel 900 is held at the end, 30.
    Press(0, {100, 60});  // a quarter in
    Drag(0, {200, 400});  // three quarters; vertical drift does not matter
    Drag(0, {900, 60});   // beyond the end
    Drag(0, {950, 60});   // still at the end: no new report
    Release(0, {950, 60});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 15, 1e-4f);
    EXPECT_NEAR(seen[1], 25, 1e-4f);
    EXPECT_EQ(seen[2], 30);
    // The fill and the handle are placed through their anchors, which take the value as a fraction
    // of the range: (30 - 10) / 20 = 1 here, and 0.5 once the value is 20.
    EXPECT_EQ(fill->anchorMax.x, 1.0f);
    EXPECT_EQ(handle->anchorMin.x, 1.0f);

    slider->SetValue(20);
    EXPECT_EQ(fill->anchorMax.x, 0.5f);
    slider->interactable = false;
    // Pixel 60 would mean 10 + 0.05 * 20 = 11 if the slider still took input, so an unchanged 20
    // shows that the tap was ignored.
    Tap(0, {60, 60});
    EXPECT_EQ(slider->value(), 20);
}

class JoystickTest : public UiFixture {
protected:
    // Both are filled in by the constructor, so each test starts with a complete stick at rest.
    Joystick* stick = nullptr;
    RectTransform* knob = nullptr;

    // A 200 x 200 stick centred at canvas (200, 200).
    JoystickTest() {
        RectTransform* r = Box("stick", root(), 100, 100, 200, 200);
        r->gameObject().AddComponent<Image>();
        knob = RectTransform::Create(world, "knob", &r->transform());
        knob->gameObject().AddComponent<Image>();
        stick = r->gameObject().AddComponent<Joystick>();
        stick->handle = knob;
    }
};

TEST_F(JoystickTest, DeflectionIsTheOffsetOverTheRadiusClampedToTheCircle) {
    // The offset (50, 0) over the radius of 100, half the stick's width, gives 0.5. The knob is
    // shifted by the deflection times that same radius.
    Press(0, {250, 200});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(50, 0));
    Drag(0, {200, 120});
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.8f);
    // The offset (400, 400) is scaled back to length 1 with its direction kept, hence 0.7071 on
    // both axes rather than 1.
    Drag(0, {600, 600});  // far outside the stick: still held, clamped to length 1
    EXPECT_NEAR(stick->Horizontal(), 0.70710677f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.70710677f, 1e-5f);
    Release(0, {600, 600});
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(0, 0));
}

TEST_F(JoystickTest, SameValuesUnderCanvasScaling) {
    input.SetScreenSize(960, 540);
    Press(0, {125, 100});  // canvas (250, 200)
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(50, 0));  // canvas units
}

TEST_F(JoystickTest, DeadZoneSnapAndAxisOptions) {
    stick->deadZone = 0.2f;
    // The offset (15, 10) gives (0.15, 0.1), about 0.18 long, which is inside the dead zone of 0.2
    // and reads as zero.
    Press(0, {215, 210});
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    stick->snapX = true;
    // The offset (30, -20) gives (0.3, -0.2), about 0.36 long and so past the dead zone. Snapping
    // turns 0.3 into a full 1 while y, which is not snapped, keeps its value.
    Drag(0, {230, 180});
    EXPECT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.2f);
    stick->axisOptions = Joystick::AxisOptions::Horizontal;
    Drag(0, {120, 100});  // (-0.8, -1) before the vertical part is dropped
    EXPECT_EQ(stick->Direction(), glm::vec2(-1, 0));
}

TEST_F(JoystickTest, OtherFingersAndExternalAxesDoNotFightTheHoldingFinger) {
    stick->SetAxes({3, 0});
    EXPECT_EQ(stick->Direction(), glm::vec2(1, 0));  // clamped like a finger
    Press(0, {200, 250});
    // While a finger holds the stick its own offset wins: (0, 50) over 100 stays 0.5 and the axes
    // passed here are ignored.
    stick->SetAxes({-1, 0});
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    Press(1, {150, 200});  // a second finger on the stick does not take it over
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    // Lifting a finger that does not hold the stick must not end the hold or recentre it.
    Release(1, {150, 200});
    EXPECT_TRUE(stick->held());
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    Release(0, {200, 250});
    EXPECT_FALSE(stick->held());
}

}  // namespace
