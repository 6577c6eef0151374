#pragma once

#include <deque>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/Touch.h"
#include "platform/ui/Rect.h"

// Turns queued pointer events into the frame's touch list, once per frame at its start.
// A finger that goes down and up between two frames is seen as Began in one frame and Ended
// in the next, so no tap is lost. Ended and cancelled touches are listed for one frame.
class InputSystem : public EngineSystem {
public:
    // The current world's input system, or null.
    static InputSystem* Current();

    void Push(const PointerEvent& event) { queue_.push_back(event); }
    void Down(int fingerId, glm::vec2 position) { Push({PointerEvent::Type::Down, fingerId, position}); }
    void Move(int fingerId, glm::vec2 position) { Push({PointerEvent::Type::Move, fingerId, position}); }
    void Up(int fingerId, glm::vec2 position) { Push({PointerEvent::Type::Up, fingerId, position}); }
    // Hands over the events not yet applied, for a recorder whose fingers another party performs.
    std::deque<PointerEvent> TakeQueued() { return std::exchange(queue_, {}); }

    void SetScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // The part of the screen (pixels, origin bottom-left) that something drawn over the world
    // hides, such as an advert banner; empty when nothing does.
    void SetCovered(Rect covered) { covered_ = covered; }
    Rect covered() const { return covered_; }
    // A window position (origin top-left, y down, in pixel rows) as a screen position.
    glm::vec2 WindowToScreen(glm::vec2 window) const;

    // Touches in the order their fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    // Processes the queue if this frame has not done so yet; other systems that read the
    // touches call it so the order systems were added in does not matter.
    void Update(const World& world);

    void BeginFrame(World& world) override { Update(world); }

private:
    // False when the event has to wait for the next frame.
    bool Apply(const PointerEvent& event);
    Touch* Find(int fingerId);

    std::deque<PointerEvent> queue_;
    std::vector<Touch> touches_;
    std::vector<glm::vec2> frameStart_;  // position of each touch at the start of the frame
    long frame_ = -1;
    int width_ = 1920;
    int height_ = 1080;
    Rect covered_;
};
