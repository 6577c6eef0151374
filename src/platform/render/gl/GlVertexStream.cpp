/*
 * Records the attribute layout once in a vertex array, so later use needs only Bind.
 */
#include "platform/render/gl/GlVertexStream.h"

GlVertexStream::~GlVertexStream() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
}

void GlVertexStream::Create(GLsizei stride, std::initializer_list<Attribute> attributes) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // Both must be bound before the loop: glVertexAttribPointer stores the currently bound buffer
    // in the bound vertex array.
    Bind();
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

void GlVertexStream::Bind() const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}
