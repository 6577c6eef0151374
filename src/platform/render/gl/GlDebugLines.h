#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/debug/DebugDraw.h"
#include "platform/render/RenderStats.h"
#include "platform/render/gl/GlProgram.h"

// The debug view's coloured lines, in one draw call.
class GlDebugLines {
public:
    ~GlDebugLines();
    bool Init(std::string* error);
    void Draw(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection, RenderStats& stats);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<Vertex> vertices_;
};
