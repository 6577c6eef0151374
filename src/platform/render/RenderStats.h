#pragma once

#include <cstddef>
#include <string>

// What one frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;
    int culled = 0;
    std::size_t meshBytes = 0;      // vertex and index data sent this frame
    std::size_t textureBytes = 0;   // texture pixels sent this frame
    std::size_t instanceBytes = 0;  // per-instance matrices sent this frame
    long long fragments = -1;       // fragment shader invocations, where counted (else -1)

    std::size_t uploadedBytes() const { return meshBytes + textureBytes + instanceBytes; }
    std::string ToString() const;
};
