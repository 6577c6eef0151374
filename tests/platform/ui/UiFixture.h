/*
 * Gives interface tests a world with a canvas, helpers to build elements and helpers to play
 * touches. A touch helper queues its event and then steps the world once, so the notices it causes
 * are in the journal when it returns. Loggers made by Logged share that one journal, which keeps
 * the order between different elements visible. Tests with a special layout or several touches in
 * one frame can use the members directly.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

// Writes every pointer notice it gets as "<label>.<Notice>".
class PointerLog : public Cloneable<PointerLog>, public PointerHandler {
public:
    // Not owned, and it must be set before the first notice because Note writes through it
    // unchecked.
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void OnDrag(const PointerEventData&) override { Note("Drag"); }

private:
    void Note(const char* what) { journal->push_back(label + "." + what); }
};

// A screen canvas on a 1920 x 1080 screen with the input and interface systems running.
class UiFixture : public ::testing::Test {
protected:
    World world;
    InputSystem input;
    // Takes `input` in its constructor, so `input` has to stay declared above it: members are
    // built in declaration order.
    UISystem ui{input};
    Canvas* canvas = nullptr;
    std::vector<std::string> journal;

    UiFixture() {
        world.AddSystem(&input);
        world.AddSystem(&ui);
        canvas = RectTransform::Create(world, "canvas")->gameObject().AddComponent<Canvas>();
    }

    Transform* root() const { return &canvas->transform(); }

    // An element with its bottom-left corner at (x, y) of its parent, in canvas units.
    RectTransform* Box(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        RectTransform* r = RectTransform::Create(world, name, parent);
        // With anchors and pivot all at the bottom-left, anchoredPosition is simply the corner and
        // sizeDelta the size. Other anchors would make both depend on the parent's size.
        r->SetAnchors({0, 0}, {0, 0});
        r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return r;
    }
    // A box with an image and a PointerLog.
    PointerLog* Logged(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        RectTransform* r = Box(name, parent, x, y, w, h);
        r->gameObject().AddComponent<Image>();
        auto* log = r->gameObject().AddComponent<PointerLog>();
        log->journal = &journal;
        log->label = name;
        return log;
    }

    // Moves the world on by a sixtieth of a second, which is when queued input gets handled.
    void Frame() { world.Step(1.0f / 60.0f); }
    void Press(int finger, glm::vec2 p) {
        input.Down(finger, p);
        Frame();
    }
    void Drag(int finger, glm::vec2 p) {
        input.Move(finger, p);
        Frame();
    }
    void Release(int finger, glm::vec2 p) {
        input.Up(finger, p);
        Frame();
    }
    // Takes two frames, so the press is dispatched before the release arrives.
    void Tap(int finger, glm::vec2 p) {
        Press(finger, p);
        Release(finger, p);
    }
    // Empties the journal as it hands it over, so the next check sees only newer notices.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};
