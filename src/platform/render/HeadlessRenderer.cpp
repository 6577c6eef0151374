/*
 * Tallies one draw call per batch however many instances it holds; 12 indices drawn with 5 models
 * add 4 × 5 = 20 triangles.
 */
#include "platform/render/HeadlessRenderer.h"

void HeadlessRenderer::Draw(World&, const DrawList& list, RenderStats& stats) {
    for (const auto* batches : {&list.opaque, &list.beyondTerrain, &list.transparent}) {
        for (const DrawBatch& batch : *batches) {
            ++stats.drawCalls;
            stats.instances += static_cast<int>(batch.models.size());
            stats.triangles +=
                static_cast<long long>(batch.mesh->triangles().size() / 3) * batch.models.size();
        }
    }
}
