#pragma once

#include <vector>

#include <glm/glm.hpp>

// The part of the screen where the sky shows a colour of its own: above the horizon. A ray that
// points below the horizon meets the ground or, past the land's end, gets the horizon's colour from
// the sky anyway (with the sun high enough that its glow does not reach below the horizon), so the
// sky is shaded only over this polygon and the rest is cleared to the horizon's colour.
namespace SkyArea {

// Corners of the screen above the horizon of a perspective view from `eye`, in normalised device
// coordinates, in order around the polygon; `marginPixels` further down for a screen of `width`
// × `height` pixels. Empty when the view sees no horizon and looks down; the whole screen's four
// corners when it sees nothing below the horizon.
std::vector<glm::vec2> AboveHorizon(const glm::mat4& viewProjection, const glm::vec3& eye, int width,
                                    int height, float marginPixels = 2.0f);

// True when the sun along `lightDirection` (towards which its light travels) adds less than half
// a step of an 8-bit colour to any ray below the horizon.
bool SunClearOfHorizon(const glm::vec3& lightDirection);

}  // namespace SkyArea
