#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Material.h"

// The few materials every look shares, one instance each for the whole process, so copies of
// any template draw in the same instanced batches.
namespace LookMaterials {

// Team colours: 0 green, any other team red.
glm::vec4 TeamColor(int team);
// White and lit: the mesh's vertex colours carry the paint.
const std::shared_ptr<Material>& Painted();
// The team colour, lit (stripes, bands, helmets).
const std::shared_ptr<Material>& Team(int team);
// Bright and unlit: tracers.
const std::shared_ptr<Material>& Glow();

}  // namespace LookMaterials
