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
    // While it returns true, fingers already down do not move for the game; their lift still
    // reaches the input, so no touch is left hanging.
    std::function<bool()> hold;

private:
    int FingerFor(SDL_FingerID id, bool create);
    void Forward(InputSystem& input, PointerEvent::Type type, int finger, glm::vec2 position);

    std::map<SDL_FingerID, int> fingers_;
    std::set<int> captured_;
    std::set<int> held_;                 // fingers whose moves were held back
    std::map<int, glm::vec2> lastSeen_;  // where the input last saw each finger
    bool mouseDown_ = false;
};
