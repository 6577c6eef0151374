/*
 * Holds the GL program, the vertex stream and a reused vertex array for drawing line segments;
 * Init must succeed before Draw.
 */
#pragma once

#include "platform/render/gl/GlApi.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/debug/DebugDraw.h"
#include "platform/render/RenderStats.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlVertexStream.h"

// The debug view's coloured lines, in one draw call.
class GlDebugLines {
public:
    bool Init(std::string* error);
    void Draw(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection, RenderStats& stats);

private:
    // Init describes this layout to the stream, so a changed field needs a change there too.
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    GlProgram program_;
    GlVertexStream stream_;
    std::vector<Vertex> vertices_;
};
