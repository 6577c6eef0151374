#pragma once

#include "platform/render/Mesh.h"

// Questions about a mesh's surface as a whole, answered from its positions and triangles.
namespace MeshShape {

// True when the triangles enclose a volume without gaps, every edge met once in each direction
// (vertices at one position count as one, as flat-shaded solids split them), wound
// counter-clockwise seen from outside. Such a mesh never shows its far sides to a viewer outside it.
bool IsClosedSolid(const Mesh& mesh);

}  // namespace MeshShape
