/*
 * Compiles and links a shader pair, then filters uniform updates. Each Set overload hands its
 * value's raw bytes to Changed, which looks the name up, compares with the bytes last sent and
 * returns a location only when GL has to be called. Build must succeed before uniforms are set,
 * since locations are asked of the linked program.
 */
#include "platform/render/gl/GlProgram.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlContext.h"

namespace {

GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const std::string text = GlContext::ShaderSource(source);
    // Points into `text`, which has to outlive glShaderSource; GL keeps its own copy after that
    // call.
    const char* lines = text.c_str();
    glShaderSource(shader, 1, &lines, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error)
            *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_)
        glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs)
        return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    // Locations and remembered values belong to one linked program and must not carry over to a
    // new one.
    slots_.clear();
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL frees it once the program lets go of
    // it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        if (error)
            *error = std::string("link: ") + log;
        glDeleteProgram(id_);
        // Zero keeps the destructor from deleting the program a second time.
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Changed(const char* name, const void* value, std::size_t bytes) const {
    auto slot = std::find_if(slots_.begin(), slots_.end(), [name](const Slot& s) { return s.name == name; });
    if (slot == slots_.end()) {
        // A name the program lacks is stored with location -1, so it is not asked for again and
        // setting it does nothing.
        slots_.push_back({name, glGetUniformLocation(id_, name)});
        slot = slots_.end() - 1;
    }
    // `sent` tells a slot never set from one set to zeros, as both hold zero bytes. Comparing
    // bytes counts 0.0 and -0.0 as different, which costs one extra send.
    if (slot->location < 0 || (slot->sent && std::memcmp(slot->value, value, bytes) == 0))
        return -1;
    // The slot holds 16 floats, 64 bytes, exactly a mat4; a larger type would overrun it.
    std::memcpy(slot->value, value, bytes);
    slot->sent = true;
    return slot->location;
}

void GlProgram::Set(const char* name, const glm::mat4& m) const {
    if (const GLint at = Changed(name, &m, sizeof m); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const glm::vec4& v) const {
    if (const GLint at = Changed(name, &v, sizeof v); at >= 0)
        glUniform4fv(at, 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec3& v) const {
    if (const GLint at = Changed(name, &v, sizeof v); at >= 0)
        glUniform3fv(at, 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec2& v) const {
    if (const GLint at = Changed(name, &v, sizeof v); at >= 0)
        glUniform2fv(at, 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, float f) const {
    if (const GLint at = Changed(name, &f, sizeof f); at >= 0)
        glUniform1f(at, f);
}
void GlProgram::Set(const char* name, int i) const {
    if (const GLint at = Changed(name, &i, sizeof i); at >= 0)
        glUniform1i(at, i);
}
