/*
 * Draws coloured line segments by copying both ends of each into one vertex array, uploading it
 * and issuing a single GL_LINES call. Init builds the program and the stream that Draw relies on.
 */
#include "platform/render/gl/GlDebugLines.h"

#include <cstddef>

namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

bool GlDebugLines::Init(std::string* error) {
    if (!program_.Build(kVertex, kFragment, error))
        return false;
    // Slots 0 and 1 must match the layout locations in kVertex, and the counts 3 and 4 its vec3
    // and vec4.
    stream_.Create(sizeof(Vertex), {{0, 3, offsetof(Vertex, position)}, {1, 4, offsetof(Vertex, color)}});
    return true;
}

void GlDebugLines::Draw(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection,
                        RenderStats& stats) {
    if (lines.empty())
        return;
    // Clearing keeps the capacity, so later frames seldom allocate.
    vertices_.clear();
    for (const DebugLine& l : lines) {
        vertices_.push_back({l.from, l.color});
        vertices_.push_back({l.to, l.color});
    }
    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    stream_.Bind();
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    // Replaces the whole buffer, so nothing remains of a longer list drawn before.
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.instanceBytes += static_cast<std::size_t>(bytes);
}
