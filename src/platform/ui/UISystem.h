#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"

class Graphic;
class InputSystem;
class SceneObject;

// Delivers the frame's touches to the interface as pointer notifications (see PointerHandler).
// The touches stay in the game's touch list as well.
class UISystem : public EngineSystem {
public:
    explicit UISystem(InputSystem& input) : input_(input) {}

    void BeginFrame(World& world) override;

    // The topmost raycast target under a screen point on the world's screen canvases, or null.
    static Graphic* Raycast(World& world, glm::vec2 screenPoint);
    // The control under a screen point: the nearest object from the topmost raycast target
    // upwards with an active pointer handler, or null.
    static SceneObject* HandlerObject(World& world, glm::vec2 point);

private:
    struct Pointer {
        Ref<SceneObject> press;
        std::vector<Ref<SceneObject>> hovered;  // the element hit and its ancestors
        glm::vec2 pressPosition{0.0f};
    };

    enum class Notice { Down, Up, Click, Enter, Exit, Drag };

    static std::vector<Ref<SceneObject>> HoverChain(World& world, glm::vec2 point);
    static void Send(SceneObject* object, Notice notice, const PointerEventData& data);
    static void Hover(Pointer& pointer, std::vector<Ref<SceneObject>> chain, const PointerEventData& data);

    InputSystem& input_;
    std::map<int, Pointer> pointers_;
};
