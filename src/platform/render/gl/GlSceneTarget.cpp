#include "platform/render/gl/GlSceneTarget.h"

#include "platform/render/gl/GlShaders.h"

GlSceneTarget::~GlSceneTarget() {
    Release();
    if (vertexArray_)
        glDeleteVertexArrays(1, &vertexArray_);
}

void GlSceneTarget::Release() {
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (color_)
        glDeleteTextures(1, &color_);
    if (depth_)
        glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

bool GlSceneTarget::Bind(glm::ivec2 size) {
    if (!stretch_.id()) {
        if (!stretch_.Build(GlShaders::kStretchVertex, GlShaders::kStretchFragment, nullptr))
            return false;
        stretch_.Use();
        stretch_.Set("uScene", 0);
        glGenVertexArrays(1, &vertexArray_);
    }
    if (size != size_ || !framebuffer_) {
        Release();
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Release();
            return false;
        }
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void GlSceneTarget::Present(glm::ivec2 size) {
    // A whole multiple (half scale) gives each scene pixel a block of window pixels of its own:
    // repeating it is sharper than filtering it and, on a software rasteriser, cheaper.
    const bool whole = size % size_ == glm::ivec2(0);
    const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    stretch_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left bound, the next frame's draws into the target would sample what they write (WebGL
    // refuses such draws even when the shader skips its texture).
    glBindTexture(GL_TEXTURE_2D, 0);
}
