/*
 * Turns SDL finger and mouse events into touches in drawable pixels, measured from the bottom-left
 * corner. Handle converts the position, FingerFor swaps SDL's finger id for a small number, and
 * Forward decides whether the touch goes to the capture callback, is held back or reaches the
 * input queue. The sets in Forward are keyed by that small number, so a lift must pass through it
 * before the number is given out again.
 */
#include "app/SdlInput.h"

#include "platform/input/InputSystem.h"

void SdlInput::ConfigureHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

int SdlInput::FingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end())
        return it->second;
    // A move or lift of a finger that never went down here gets -1, and Handle drops it.
    if (!create)
        return -1;
    // The lowest id not in use, as a phone numbers its fingers.
    int next = 0;
    // With 0 and 2 in use, 0 is found taken and 1 is free, so the new finger gets 1. The break
    // matters: it skips the ++next that would otherwise step past the free number.
    for (bool taken = true; taken; ++next) {
        taken = false;
        for (const auto& [sdlId, finger] : fingers_)
            taken = taken || finger == next;
        if (!taken)
            break;
    }
    fingers_[id] = next;
    return next;
}

void SdlInput::Forward(InputSystem& input, PointerEvent::Type type, int finger, glm::vec2 position) {
    // Capture is asked on the way down only; the set then remembers the answer for the rest of
    // that touch.
    if (type == PointerEvent::Type::Down && capture && capture(position))
        captured_.insert(finger);
    if (captured_.count(finger)) {
        // The lift is swallowed too, but it frees the number, so a later touch that reuses it
        // starts uncaptured.
        if (type == PointerEvent::Type::Up)
            captured_.erase(finger);
        return;
    }
    // Only moves are held back. Downs and lifts go on, so the input still sees each touch begin
    // and end.
    if (type == PointerEvent::Type::Move && hold && hold()) {
        held_.insert(finger);
        return;
    }
    // A finger whose moves were held back and that never moved since lifts where the game last
    // saw it; one that moves again after the hold moves for the game from then on.
    if (type == PointerEvent::Type::Up && held_.count(finger) && lastSeen_.count(finger))
        position = lastSeen_[finger];
    // A move that gets this far clears the mark, so the later lift is reported at its true
    // position.
    held_.erase(finger);
    if (type == PointerEvent::Type::Up) {
        lastSeen_.erase(finger);
    } else {
        lastSeen_[finger] = position;
    }
    input.Push({type, finger, position});
}

bool SdlInput::Handle(const SDL_Event& e, InputSystem& input, int drawableWidth, int drawableHeight,
                      int windowWidth, int windowHeight) {
    const float w = static_cast<float>(drawableWidth), h = static_cast<float>(drawableHeight);
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, measured from its top-left corner.
            const glm::vec2 p(e.tfinger.x * w, (1.0f - e.tfinger.y) * h);
            const int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0)
                return true;
            if (e.type == SDL_FINGERDOWN)
                Forward(input, PointerEvent::Type::Down, finger, p);
            if (e.type == SDL_FINGERMOTION)
                Forward(input, PointerEvent::Type::Move, finger, p);
            if (e.type == SDL_FINGERUP) {
                Forward(input, PointerEvent::Type::Up, finger, p);
                // Released after Forward, which still needs the number to clear its own records.
                fingers_.erase(e.tfinger.fingerId);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Other mouse buttons count as handled but never become touches.
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT)
                return true;
            const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            // Mouse positions are in window points; the drawable may have more pixels (high DPI).
            const float sx = windowWidth > 0 ? w / static_cast<float>(windowWidth) : 1.0f;
            const float sy = windowHeight > 0 ? h / static_cast<float>(windowHeight) : 1.0f;
            // The half aims at the middle of a window point. With a 640x360 window and a 1280x720
            // drawable, the mouse at (0, 0) becomes (1, 719).
            const glm::vec2 p((static_cast<float>(mx) + 0.5f) * sx, h - (static_cast<float>(my) + 0.5f) * sy);
            // mouseDown_ pairs each press with one lift; moving the mouse with the button up sends
            // nothing.
            if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
                mouseDown_ = true;
                Forward(input, PointerEvent::Type::Down, kMouseFinger, p);
            } else if (e.type == SDL_MOUSEMOTION && mouseDown_) {
                Forward(input, PointerEvent::Type::Move, kMouseFinger, p);
            } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
                mouseDown_ = false;
                Forward(input, PointerEvent::Type::Up, kMouseFinger, p);
            }
            return true;
        }
        default:
            return false;
    }
}
