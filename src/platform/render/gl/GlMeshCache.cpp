/*
 * Interleaves a mesh's separate arrays into one vertex buffer and keeps it, with an index buffer,
 * under the mesh's uid. Prepare creates the GL objects at first sight, refills them when the
 * version differs and leaves the vertex array bound for the caller's draw. It also stamps the
 * entry with the frame number, and Collect judges age by that stamp, so both must be given the
 * same counter.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <vector>

#include "platform/render/MeshShape.h"

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
constexpr long kKeepFrames = 120;

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, e] : entries_)
        Release(e);
}

void GlMeshCache::Release(Entry& e) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ebo);
}

const GlMeshCache::Entry& GlMeshCache::Prepare(const Mesh& mesh, long frame, RenderStats& stats) {
    // References into an unordered_map survive later insertions, so a returned Entry stays usable
    // until Collect erases it.
    auto [it, added] = entries_.try_emplace(mesh.uid());
    Entry& e = it->second;
    e.lastFrame = frame;
    if (added) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        // The element buffer binding is stored in the vertex array. Binding the vertex array alone
        // therefore brings it back, and the index upload below needs no bind of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        // Counted in floats: the attributes start at 0, 3, 6 and 8 of the 12, that is at bytes 0,
        // 12, 24 and 32 of a 48-byte stride.
        std::size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[a]);
        }
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(kInstanceColumns + column);
            glVertexAttribDivisor(kInstanceColumns + column, 1);
        }
    } else {
        glBindVertexArray(e.vao);
    }
    if (added || e.version != mesh.version()) {
        const auto& pos = mesh.vertices();
        const auto& nrm = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& col = mesh.colors();
        std::vector<float> data(pos.size() * kFloatsPerVertex);
        // Positions set the vertex count; shorter arrays are filled up with an upward normal, a
        // zero uv and white.
        for (std::size_t i = 0; i < pos.size(); ++i) {
            float* d = &data[i * kFloatsPerVertex];
            const glm::vec3 n = i < nrm.size() ? nrm[i] : glm::vec3(0, 1, 0);
            const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
            const glm::vec4 c = i < col.size() ? col[i] : glm::vec4(1);
            const float v[kFloatsPerVertex] = {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z,
                                               t.x,      t.y,      c.r,      c.g, c.b, c.a};
            std::copy(v, v + kFloatsPerVertex, d);
        }
        std::vector<GLuint> indices(mesh.triangles().begin(), mesh.triangles().end());
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
        e.indexCount = static_cast<GLsizei>(indices.size());
        e.closed = MeshShape::IsClosedSolid(mesh);
        e.version = mesh.version();
        stats.meshBytes += data.size() * sizeof(float) + indices.size() * sizeof(GLuint);
    }
    return e;
}

void GlMeshCache::Collect(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Drawn last in frame 100, an entry is still kept in frame 220 and freed in frame 221.
        if (frame - it->second.lastFrame > kKeepFrames) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
