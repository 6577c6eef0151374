#pragma once

#include "platform/render/gl/GlApi.h"

#include <cstddef>
#include <initializer_list>

// A vertex array with one buffer of interleaved float attributes, refilled from the CPU each
// time it is drawn (2D painting, debug lines).
class GlVertexStream {
public:
    struct Attribute {
        GLuint location;
        GLint floats;
        std::size_t offset;
    };

    GlVertexStream() = default;
    GlVertexStream(const GlVertexStream&) = delete;
    GlVertexStream& operator=(const GlVertexStream&) = delete;
    ~GlVertexStream();

    void Create(GLsizei stride, std::initializer_list<Attribute> attributes);
    // Binds the array and its buffer, for filling and drawing.
    void Bind() const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
};
