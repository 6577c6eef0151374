#pragma once

class Backdrop;

// The painted landscapes of the menu and of the map choice: sky and hills in each map's colours.
namespace Landscapes {
constexpr int kMenu = -1;
// Sets `backdrop` to the landscape of map 0 (grass), 1 (desert), 2 (snow) or the menu's.
void Dress(Backdrop& backdrop, int map);
}  // namespace Landscapes
