#pragma once

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/RenderView.h"

// How tall a placed mesh looks in the picture, in the picture's own pixels: the diameter of the
// sphere around its bounds as seen from the eye. Turning the mesh (a rolling wheel) leaves it as
// it is, so the level of detail it picks does not flicker.
class ScreenSize {
public:
    // `pictureHeight`: the pixels the 3D scene is drawn at (fewer than the window's at a lower
    // render scale, where a mesh of the same size on the glass covers fewer of them).
    ScreenSize(const RenderView& view, int pictureHeight);

    float Of(const Mesh& mesh, const glm::mat4& model) const;
    // The mesh drawn for `mesh` placed by `model`: itself or one of its coarser stand-ins.
    const Mesh& Pick(const Mesh& mesh, const glm::mat4& model) const {
        return mesh.coarser().empty() ? mesh : mesh.AtPixels(Of(mesh, model));
    }

private:
    glm::vec3 eye_;
    // Pixels one unit spans at one unit from the eye (perspective) or anywhere (orthographic).
    float pixelsPerUnit_;
    bool perspective_;
};
