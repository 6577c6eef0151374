#pragma once

#include <string>

#include "platform/ui/Graphic.h"

// A line or lines of UTF-8 text in its rectangle.
class Text : public Cloneable<Text, Graphic> {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    // A rim drawn round the glyphs in this colour, so the text reads over any ground or sky;
    // alpha 0 draws none.
    glm::vec4 outline{0.0f};
};
