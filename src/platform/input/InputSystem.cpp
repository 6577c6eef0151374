/*
 * Queues pointer events and, once per frame, replays them onto the touch list. Update drops
 * finished touches, resets the rest to Stationary, then hands each queued event to Apply, which
 * either consumes it or leaves it for the next frame. frameStart_ runs parallel to touches_, index
 * for index, so both must grow and shrink together.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/World.h"

InputSystem* InputSystem::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<InputSystem>() : nullptr;
}

void InputSystem::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// Flips y between pixel rows: with height 1080, row 0 becomes 1079 and row 1079 becomes 0.
glm::vec2 InputSystem::WindowToScreen(glm::vec2 window) const {
    return {window.x, static_cast<float>(height_ - 1) - window.y};
}

// The pointer goes into touches_, so adding or erasing a touch invalidates it.
Touch* InputSystem::Find(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId)
            return &t;
    }
    return nullptr;
}

// A tap queued whole before frame N shows Began in N, as its Up waits, then Ended in N+1, and is
// erased in N+2.
void InputSystem::Update(const World& world) {
    const long frame = world.clock().frameCount;
    if (frame == frame_)
        return;
    frame_ = frame;

    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    frameStart_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        frameStart_.push_back(t.position);
    }

    // A finger whose event waits keeps all its later events waiting too, so its order holds.
    std::vector<int> waiting;
    std::deque<PointerEvent> later;
    for (const PointerEvent& e : queue_) {
        const bool blocked = std::find(waiting.begin(), waiting.end(), e.fingerId) != waiting.end();
        if (blocked || !Apply(e)) {
            if (!blocked)
                waiting.push_back(e.fingerId);
            later.push_back(e);
        }
    }
    queue_.swap(later);
}

bool InputSystem::Apply(const PointerEvent& e) {
    Touch* t = Find(e.fingerId);
    switch (e.type) {
        case PointerEvent::Type::Down:
            if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
                return false;  // the new touch of this finger starts next frame
            }
            // Handled as a move so that one finger never has two entries.
            if (t)
                return Apply({PointerEvent::Type::Move, e.fingerId, e.position});  // a repeated down
            touches_.push_back({e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
            frameStart_.push_back(e.position);
            return true;
        case PointerEvent::Type::Move:
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel: {
            if (!t)
                return true;  // a finger we never saw go down: nothing to move or end
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                return false;
            const bool ending = e.type != PointerEvent::Type::Move;
            if (ending && t->phase == TouchPhase::Began)
                return false;  // let Began show for a frame
            t->position = e.position;
            // Measured from the frame's start, so several moves add up: from x 10, moves to 14 and
            // then 20 give 10, not 6.
            t->deltaPosition = e.position - frameStart_[static_cast<std::size_t>(t - touches_.data())];
            if (e.type == PointerEvent::Type::Up) {
                t->phase = TouchPhase::Ended;
            } else if (e.type == PointerEvent::Type::Cancel) {
                t->phase = TouchPhase::Canceled;
            } else if (t->phase != TouchPhase::Began) {
                // A move in the touch's first frame updates its position and delta but keeps
                // Began.
                t->phase = TouchPhase::Moved;
            }
            return true;
        }
    }
    return true;
}
