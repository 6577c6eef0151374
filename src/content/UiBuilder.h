#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Text.h"

class Button;
class Canvas;
class Image;
class RectTransform;
class Transform;
class World;

// Small helpers the scenes use to lay out their interface on a 1920 x 1080 reference canvas.
class UiBuilder {
public:
    static inline const glm::vec4 kWhite{1, 1, 1, 1};
    static inline const glm::vec4 kShade{0, 0, 0, 0.45f};
    static inline const glm::vec4 kPanel{0.08f, 0.1f, 0.14f, 0.97f};
    // For panels over other controls, which must not show through their text.
    static inline const glm::vec4 kSolidPanel{0.08f, 0.1f, 0.14f, 1.0f};
    static inline const glm::vec4 kGold{0.96f, 0.72f, 0.2f, 1};
    static inline const glm::vec4 kSteel{0.22f, 0.32f, 0.42f, 0.95f};
    static inline const glm::vec4 kGreenButton{0.2f, 0.62f, 0.28f, 1};
    static inline const glm::vec4 kGreyButton{0.35f, 0.37f, 0.4f, 1};

    // A screen canvas scaled from 1920 x 1080.
    static RectTransform* ScreenCanvas(World& world, const std::string& name, int sortingOrder = 0);
    // Placed at `position` from the point `anchor` of its parent.
    static RectTransform* Element(World& world, const std::string& name, Transform& parent, glm::vec2 anchor,
                                  glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    // Fills its parent's rectangle.
    static RectTransform* Stretched(World& world, const std::string& name, Transform& parent);
    // As wide as `parent` less `inset` at each side and `height` tall, at `y` from the parent's
    // row `anchorY` (0 bottom, 1 top), which is also its own pivot's row: it narrows with a
    // parent laid out narrower than built.
    static RectTransform* Strip(World& world, const std::string& name, Transform& parent, float anchorY,
                                float y, float inset, float height);
    static Image* AddImage(RectTransform* r, const std::string& sprite, glm::vec4 color,
                           bool raycastTarget = true);
    static Text* AddText(RectTransform* r, const std::string& text, int fontSize, Text::Alignment alignment,
                         glm::vec4 color);
    static Button* AddButton(RectTransform* r, const std::string& sprite, glm::vec4 color);
    // A button with a centred caption.
    static Button* AddLabelledButton(World& world, RectTransform* r, const std::string& caption, int fontSize,
                                     glm::vec4 color);
};
