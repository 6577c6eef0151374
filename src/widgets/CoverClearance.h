#pragma once

class RectTransform;

// Marks that point into the 3D view (the crosshair, the cannon's trajectory dots and its landing
// point) are never drawn under what an overlay outside the world covers (the advert banner at the
// top): a point of aim behind the banner is marked at the banner's lower edge instead.
class CoverClearance {
public:
    // Whether `mark`, as placed now, shares area with the covered part of the screen.
    static bool Meets(const RectTransform& mark);
    // Moves `mark` straight down until it is clear of the covered part.
    static void MoveBelow(RectTransform& mark);
};
