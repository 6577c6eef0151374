#pragma once

#include "platform/render/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>

#include "platform/render/RenderStats.h"
#include "platform/render/Texture2D.h"

// GPU copies of textures, re-sent whenever a texture's version changes.
class GlTextureCache {
public:
    ~GlTextureCache();
    // The texture object, bound to the active unit.
    GLuint Bind(const Texture2D& texture, long frame, RenderStats& stats);
    void Collect(long frame);

private:
    struct Entry {
        GLuint id = 0;
        unsigned version = 0;
        long lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};
