#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include <glm/glm.hpp>

#include <SDL.h>

#include "platform/input/PointerEvent.h"

class InputSystem;

// SDL pointer events into the engine's touch queue. Fingers keep their own ids (0 upward, in
// the order they went down); the left mouse button is one more touch. SDL is told not to turn
// touches into mouse events nor the mouse into touches, so each contact arrives once.
class SdlInput {
public:
    // Call before the window is created.
    static void ConfigureHints();

    // `drawable` and `window` sizes turn SDL's coordinates into pixels with origin bottom-left.
    // True when the event was a pointer event.
    bool Handle(const SDL_Event& event, InputSystem& input, int drawableWidth, int drawableHeight,
                int windowWidth, int windowHeight);

    static constexpr int kMouseFinger = 100;

    // Asked first about every touch that goes down (screen pixels, origin bottom-left); when it
    // returns true the touch is taken: neither it nor its later moves and lift reach the input.
    std::function<bool(glm::vec2 position)> capture;

private:
    int FingerFor(SDL_FingerID id, bool create);
    void Forward(InputSystem& input, PointerEvent::Type type, int finger, glm::vec2 position);

    std::map<SDL_FingerID, int> fingers_;
    std::set<int> captured_;
    bool mouseDown_ = false;
};
