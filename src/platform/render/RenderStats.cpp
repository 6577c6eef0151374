/*
 * Formats a frame's counters as one line of text, leaving the fragment count out when it is
 * negative, which marks a frame where it was not counted.
 */
#include "platform/render/RenderStats.h"

std::string RenderStats::ToString() const {
    return "draw calls " + std::to_string(drawCalls) + ", triangles " + std::to_string(triangles) +
           ", instances " + std::to_string(instances) + ", culled " + std::to_string(culled) + ", uploaded " +
           std::to_string(uploadedBytes()) + " bytes (mesh " + std::to_string(meshBytes) + ", texture " +
           std::to_string(textureBytes) + ", instance " + std::to_string(instanceBytes) + ")" +
           (fragments >= 0 ? ", fragments " + std::to_string(fragments) : "");
}
