#pragma once

#include "platform/render/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/RenderStats.h"

// GPU copies of meshes: one vertex array per mesh, re-sent whenever the mesh's version changes.
// Attribute locations: 0 position, 1 normal, 2 uv, 3 colour; 4 … 7 are the instance matrix's
// columns, one per instance, switched on here and pointed into the instance buffer by the drawer.
class GlMeshCache {
public:
    static constexpr GLuint kInstanceColumns = 4;

    struct Entry {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLsizei indexCount = 0;
        // A closed solid wound outwards: its far sides may be culled.
        bool closed = false;
        unsigned version = 0;
        long lastFrame = 0;
    };

    ~GlMeshCache();
    // Bound and up to date; counts the bytes it sent.
    const Entry& Prepare(const Mesh& mesh, long frame, RenderStats& stats);
    // Frees the copies of meshes not drawn for a while (meshes that went away).
    void Collect(long frame);
    std::size_t size() const { return entries_.size(); }

private:
    static void Release(Entry& e);
    std::unordered_map<std::uint64_t, Entry> entries_;
};
