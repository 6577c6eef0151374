/*
 * Adds two sine waves to a base height; phase counts in turns, not radians.
 */
#include "platform/ui/Backdrop.h"

#include <cmath>

float Backdrop::HeightAt(const Hills& h, float x) {
    constexpr float kTurn = 6.2831853f;
    return h.base + h.amplitude * std::sin((x * h.waves + h.phase) * kTurn) +
           h.ripple * std::sin((x * h.waves * 3.7f + h.phase * 2.3f) * kTurn);
}
