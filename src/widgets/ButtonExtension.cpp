/*
 * The pointer handlers mostly record state, and Update turns it into press and click events by
 * measuring time; only the release event is raised directly by its handler.
 */
#include "widgets/ButtonExtension.h"

#include "platform/core/Time.h"

void ButtonExtension::OnPointerDown(const PointerEventData&) {
    isDown = true;
    downTime = 0.0f;
}

void ButtonExtension::OnPointerUp(const PointerEventData&) {
    // `isPress` stays set here so that the click following a long press can still be recognised
    // and swallowed.
    isDown = false;
    onExitPress.Invoke();
}

void ButtonExtension::OnPointerExit(const PointerEventData&) {
    isDown = false;
    isPress = false;
}

void ButtonExtension::OnPointerClick(const PointerEventData&) {
    // The click that ends a long press is swallowed.
    if (isPress) {
        isPress = false;
        return;
    }
    ++clickTimes;
}

void ButtonExtension::Update() {
    const float d = Time::deltaTime();
    if (isDown) {
        // Once pressed, a one-shot hold skips the whole frame, pending clicks included.
        if (responseOnceByPress && isPress)
            return;
        downTime += d;
        if (downTime > pressDurationTime) {
            isPress = true;
            // Without `responseOnceByPress` this repeats every frame while the hold lasts.
            onPress.Invoke();
        }
    }
    if (clickTimes >= 1) {
        // The wait runs from the first click and a second does not restart it.
        clickIntervalTime += d;
        if (clickIntervalTime >= doubleClickIntervalTime) {
            if (clickTimes >= 2) {
                onDoubleClick.Invoke();
            } else {
                onClick.Invoke();
            }
            clickIntervalTime = 0.0f;
            clickTimes = 0;
        }
    }
}
