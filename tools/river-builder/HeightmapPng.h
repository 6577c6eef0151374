#pragma once

#include <string>

#include "platform/terrain/Grid.h"

// Normalised heights [row][column] as a 16-bit grey PNG, row 0 at the bottom of the image
// (as the height texture it was read from). Values are clamped to [0, 1].
bool WriteHeightmapPng(const std::string& path, const Grid<float>& heights, std::string& error);
