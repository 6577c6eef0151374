#pragma once

#include <initializer_list>
#include <string>

// Named physics layers, each with a number.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int Player = 8;
inline constexpr int Enemy = 9;
inline constexpr int Terrain = 10;

// -1 for an unknown name.
int NameToLayer(const std::string& name);
// Empty for an unnamed layer.
std::string LayerToName(int layer);
// A mask with the bits of the named layers.
unsigned Mask(std::initializer_list<const char*> names);
}  // namespace Layers
