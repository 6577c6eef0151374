/*
 * Creates the rectangles, images, texts and buttons that scenes are assembled from, and keeps no
 * state between calls. One group of functions creates an object and returns its RectTransform; the
 * other attaches components to a rectangle passed in and returns the main one, so the calls nest.
 */
#include "content/UiBuilder.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

RectTransform* UiBuilder::ScreenCanvas(World& world, const std::string& name, int sortingOrder) {
    RectTransform* root = RectTransform::Create(world, name);
    Canvas* canvas = root->gameObject().AddComponent<Canvas>();
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    return root;
}

RectTransform* UiBuilder::Element(World& world, const std::string& name, Transform& parent, glm::vec2 anchor,
                                  glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    RectTransform* r = RectTransform::Create(world, name, &parent);
    // With both anchors on one point, `sizeDelta` is the element's own size, whatever the parent's
    // size.
    r->SetAnchors(anchor, anchor);
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

RectTransform* UiBuilder::Strip(World& world, const std::string& name, Transform& parent, float anchorY,
                                float y, float inset, float height) {
    RectTransform* r = RectTransform::Create(world, name, &parent);
    r->SetAnchors({0, anchorY}, {1, anchorY});
    // The pivot shares the anchor's row: with `anchorY` 1, a `y` of -20 puts the top edge 20 below
    // the parent's top.
    r->pivot = {0.5f, anchorY};
    r->anchoredPosition = {0, y};
    // The anchors span the parent's width, so this width is a difference from it: an inset of 140
    // in a parent 1720 wide leaves 1720 - 280 = 1440.
    r->sizeDelta = {-2.0f * inset, height};
    return r;
}

RectTransform* UiBuilder::Stretched(World& world, const std::string& name, Transform& parent) {
    RectTransform* r = RectTransform::Create(world, name, &parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->sizeDelta = {0, 0};
    return r;
}

Image* UiBuilder::AddImage(RectTransform* r, const std::string& sprite, glm::vec4 color, bool raycastTarget) {
    Image* image = r->gameObject().AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

Text* UiBuilder::AddText(RectTransform* r, const std::string& text, int fontSize, Text::Alignment alignment,
                         glm::vec4 color) {
    Text* label = r->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    // Texts let the pointer through; otherwise a caption would cover the button it belongs to.
    label->raycastTarget = false;
    return label;
}

Button* UiBuilder::AddButton(RectTransform* r, const std::string& sprite, glm::vec4 color) {
    // The image keeps the default of taking raycasts, which gives the button an area to be pressed
    // on.
    Image* background = AddImage(r, sprite, color);
    Button* button = r->gameObject().AddComponent<Button>();
    button->targetGraphic = background;
    return button;
}

Button* UiBuilder::AddLabelledButton(World& world, RectTransform* r, const std::string& caption, int fontSize,
                                     glm::vec4 color) {
    Button* button = AddButton(r, "rounded", color);
    // The caption is a stretched child, so it follows when a layout resizes the button after it
    // was built.
    AddText(Stretched(world, "Text", r->transform()), caption, fontSize, Text::Alignment::MiddleCenter,
            kWhite);
    return button;
}
