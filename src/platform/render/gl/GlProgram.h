#pragma once

#include "platform/render/gl/GlApi.h"

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// A linked vertex and fragment shader pair. Sources are GLSL 330 core written within what
// GLSL ES 3.00 offers, so a phone or browser build only swaps the version line.
// Each uniform's location is looked up once and a value equal to the last one sent is not sent
// again: in a browser every GL call crosses to the GPU process, where the per-draw settings that
// repeat (flags, colours) cost more than on the desktop. Set a program's uniforms only while it
// is in use, as GL requires.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(id_); }
    void Set(const char* name, const glm::mat4& m) const;
    void Set(const char* name, const glm::vec4& v) const;
    void Set(const char* name, const glm::vec3& v) const;
    void Set(const char* name, const glm::vec2& v) const;
    void Set(const char* name, float f) const;
    void Set(const char* name, int i) const;
    GLuint id() const { return id_; }

private:
    struct Slot {
        std::string name;
        GLint location = -1;
        bool sent = false;
        float value[16] = {};
    };
    // The location of `name` when `value` differs from what it was last set to; -1 otherwise.
    GLint Changed(const char* name, const void* value, std::size_t bytes) const;

    GLuint id_ = 0;
    mutable std::vector<Slot> slots_;
};
