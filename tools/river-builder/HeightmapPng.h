#pragma once

#include <string>

#include "platform/terrain/Grid.h"

// Normalised heights [row][column] as the bytes of a 16-bit grey PNG, row 0 at the bottom of the
// image (as the height texture it was read from). Values are clamped to [0, 1]. Empty with
// `error` set when the encoder fails.
std::string HeightmapPng(const Grid<float>& heights, std::string& error);
