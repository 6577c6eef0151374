/*
 * Translates between layer numbers and names by scanning one small table, and builds bit masks
 * from names through the same lookup.
 */
#include "platform/core/Layers.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {
constexpr std::array<std::pair<int, const char*>, 6> kNames{
    {{0, "Default"}, {2, "Ignore Raycast"}, {5, "UI"}, {8, "Player"}, {9, "Enemy"}, {10, "Terrain"}}};
}

namespace Layers {

int NameToLayer(const std::string& name) {
    for (const auto& [number, layerName] : kNames) {
        if (name == layerName)
            return number;
    }
    return -1;
}

std::string LayerToName(int layer) {
    for (const auto& [number, layerName] : kNames) {
        if (number == layer)
            return layerName;
    }
    return {};
}

unsigned Mask(std::initializer_list<const char*> names) {
    unsigned mask = 0;
    for (const char* n : names) {
        int layer = NameToLayer(n);
        // An unknown name arrives as -1, which must not reach the shift, so it adds no bit; UI and
        // Enemy give bits 5 and 9, 0x220.
        if (layer >= 0)
            mask |= 1u << layer;
    }
    return mask;
}

}  // namespace Layers
