#pragma once

#include "platform/render/gl/GlApi.h"

#include <string>

#include <glm/glm.hpp>

// A linked vertex and fragment shader pair. Sources are GLSL 330 core written within what
// GLSL ES 3.00 offers, so a phone or browser build only swaps the version line.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Set(const char* name, const glm::mat4& m) const;
    void Set(const char* name, const glm::vec4& v) const;
    void Set(const char* name, const glm::vec3& v) const;
    void Set(const char* name, const glm::vec2& v) const;
    void Set(const char* name, float f) const;
    void Set(const char* name, int i) const;
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};
