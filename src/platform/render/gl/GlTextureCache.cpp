/*
 * Mirrors Texture2D pixels in GL textures, one per uid. Bind creates or refreshes the copy, leaves
 * it bound on the active texture unit and marks the frame; Collect deletes copies that have gone
 * unbound for more than 120 frames.
 */
#include "platform/render/gl/GlTextureCache.h"

namespace {

constexpr long kKeepFrames = 120;

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [uid, e] : entries_)
        glDeleteTextures(1, &e.id);
}

GLuint GlTextureCache::Bind(const Texture2D& texture, long frame, RenderStats& stats) {
    auto [it, added] = entries_.try_emplace(texture.uid());
    Entry& e = it->second;
    e.lastFrame = frame;
    if (added)
        glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Filter and wrap modes are read only along with an upload, so a change to either reaches GL
    // only when the version differs too.
    if (added || e.version != texture.version()) {
        // Texture2D keeps the bottom row first, which is how GL counts rows too.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.rgba().data());
        const bool smooth = texture.filterMode == FilterMode::Bilinear;
        // The smaller levels derive from the pixels just sent, so they are remade after each
        // upload.
        if (smooth)
            glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        e.version = texture.version();
        stats.textureBytes += texture.rgba().size();
    }
    return e.id;
}

void GlTextureCache::Collect(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastFrame > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            // Erasing forgets the uid, so a later Bind starts over with a full upload.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
