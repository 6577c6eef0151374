/*
 * Draws a frame from a prepared draw list and the world's terrains, in an order that saves pixel
 * work: opaque batches, terrain, things beyond it, sky, world passes, debug lines, then
 * transparent batches. The scene may go to a smaller offscreen target that is stretched to the
 * window before the overlay passes draw at full size. Instance matrices for all batches are
 * uploaded once, and instanceCursor_ walks through them, so the batch lists must be drawn in the
 * order they were uploaded. GPU copies of meshes, textures and terrains are cached by frame number
 * and dropped when unused. Init must succeed before Draw.
 */
#include "platform/render/gl/GlRenderer.h"

#include "platform/render/gl/GlShaders.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/World.h"
#include "platform/render/Frustum.h"
#include "platform/render/SkyArea.h"
#include "platform/render/TerrainCover.h"
#include "platform/terrain/Terrain.h"

GlRenderer::~GlRenderer() {
    if (instanceBuffer_)
        glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::Init(std::string* error) {
#ifdef __GLIBC__
    // A software rasteriser allocates each draw's transformed vertices afresh: with glibc's
    // defaults those blocks are mapped and unmapped every frame and their pages faulted in again.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    // Both settings hold for the whole process: blocks below 16 MiB come from the heap, and up to
    // 16 MiB of free memory at its top is kept instead of going back to the system.
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
    if (!meshProgram_.Build(GlShaders::kMeshVertex, GlShaders::kMeshFragment, error))
        return false;
    if (!skyProgram_.Build(GlShaders::kSkyVertex, GlShaders::kSkyFragment, error))
        return false;
    if (!debugLines_.Init(error))
        return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    // The sampler reads texture unit 0, the unit made active before textures are bound in the
    // drawing methods. A uniform can only be set while its program is in use.
    meshProgram_.Use();
    meshProgram_.Set("uTexture", 0);
    return true;
}

// The scale is held between 0.5 and 1, so 1280 × 720 at 0.3 gives 640 × 360. The lower limit of
// one pixel covers a view with no width or height.
glm::ivec2 GlRenderer::SceneSize() const {
    const float scale = std::clamp(renderScale, 0.5f, 1.0f);
    return glm::max(glm::ivec2(glm::round(glm::vec2(view.width, view.height) * scale)), glm::ivec2(1));
}

void GlRenderer::Draw(World& world, const DrawList& list, RenderStats& stats) {
    ++frame_;
    if (countFragments)
        fragmentCounter_.Begin();
    const glm::ivec2 full{view.width, view.height};
    sceneSize_ = SceneSize();
    // At full size no target is bound at all. If binding fails, the scene falls back to the
    // window, and sceneSize_ must return to the full size because the viewport, the scissor strips
    // and the sky all use it.
    const bool offscreen = sceneSize_ != full && sceneTarget_.Bind(sceneSize_);
    if (!offscreen)
        sceneSize_ = full;
    glViewport(0, 0, sceneSize_.x, sceneSize_.y);
    // glClear obeys the depth mask, so depth writes must be on or the old depths would remain.
    glDepthMask(GL_TRUE);
    // Where nothing is drawn below the horizon the sky would show the horizon's colour.
    glClearColor(view.skyHorizon.r, view.skyHorizon.g, view.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    // A mirrored view (the cameras' left-handed frame) turns every triangle's winding on screen.
    glFrontFace(glm::determinant(view.view) < 0.0f ? GL_CW : GL_CCW);
    // Must come before the first DrawBatches: it fills the buffer and sets the cursor back to 0.
    UploadInstances(list, stats);
    meshProgram_.Use();
    meshProgram_.Set("uViewProjection", view.projection * view.view);
    meshProgram_.Set("uLightDirection", list.lightDirection);
    meshProgram_.Set("uLightColor", list.lightColor);
    meshProgram_.Set("uAmbient", list.ambient);
    meshProgram_.Set("uEye", view.eye);
    meshProgram_.Set("uFogColor", fogColor);
    meshProgram_.Set("uFogDensity", fogDensity);
    DrawBatches(list.opaque, true, stats);
    // A height field seen from above hides the undersides of its slopes behind their tops.
    glEnable(GL_CULL_FACE);
    DrawTerrains(world, stats);
    DrawBeyondTerrain(list.beyondTerrain, stats);
    // Everything from here on (the sky, world canvases, glass-like
    // effects) shows whichever side faces us.
    glDisable(GL_CULL_FACE);
    // After the opaque scene, so the depth test leaves the sky's shading to the pixels it shows.
    DrawSky(list);
    // World passes draw while the scene's target and depth buffer are still in place, so opaque
    // objects can hide them.
    for (const Pass& pass : worldPasses_)
        pass(view, stats);
    if (debugView)
        debugLines_.Draw(DebugDraw::Lines(), view.projection * view.view, stats);

    if (!list.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depth but leave none of their
        // own, so one does not cut out another drawn after it.
        glDepthMask(GL_FALSE);
        // The sky and the passes may have switched programs. The view, light and fog values set
        // earlier are kept in the program and need no second sending.
        meshProgram_.Use();
        DrawBatches(list.transparent, false, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glDisable(GL_DEPTH_TEST);
    // Puts the winding back for the overlays, which do not use the possibly mirrored view.
    glFrontFace(GL_CCW);
    if (offscreen)
        sceneTarget_.Present(full);
    // Overlays come after the stretch to the window, so interface text keeps its full sharpness at
    // any render scale.
    for (const Pass& pass : overlayPasses_)
        pass(view, stats);
    glBindVertexArray(0);
    // Ends the count after the overlays, so their pixels are included.
    stats.fragments = fragmentCounter_.End();

    // Collecting comes last, when everything drawn in this frame already carries its number.
    meshes_.Collect(frame_);
    textures_.Collect(frame_);
}

// Draws each enabled terrain with a level of detail chosen for the current eye. Meshes are keyed
// by terrain data, so terrains sharing data share one mesh, whose triangles are chosen again for
// each placement just before its draw.
void GlRenderer::DrawTerrains(World& world, RenderStats& stats) {
    const Frustum frustum(view.projection * view.view);
    for (Terrain* terrain : world.FindObjectsOfType<Terrain>()) {
        if (!terrain->enabled || !terrain->terrainData)
            continue;
        auto& mesh = terrains_[terrain->terrainData.get()];
        if (!mesh)
            mesh = std::make_unique<GlTerrainMesh>(terrain->terrainData);
        mesh->lastFrame = frame_;
        mesh->Prepare(stats);
        TerrainLod::View lodView;
        lodView.origin = terrain->GetPosition();
        // The eye is given relative to the terrain's origin.
        lodView.eye = view.eye - lodView.origin;
        lodView.frustum = &frustum;
        lodView.fineDistance = terrainFineDistance;
        mesh->PrepareTriangles(lodView, stats);
        // One terrain, one placement: the instance matrix is a constant attribute here.
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), terrain->GetPosition());
        // With its array switched off, an attribute takes one constant value for every vertex. The
        // switch belongs to the bound vertex array, the value to the context.
        for (GLuint column = 0; column < 4; ++column) {
            glDisableVertexAttribArray(GlMeshCache::kInstanceColumns + column);
            glVertexAttrib4fv(GlMeshCache::kInstanceColumns + column, &model[column][0]);
        }
        const TerrainData& data = mesh->data();
        std::shared_ptr<Texture2D> texture;
        glm::vec2 repeats(1.0f);
        if (!data.terrainLayers().empty()) {
            const TerrainLayer& layer = data.terrainLayers().front();
            if (terrainTexture)
                texture = terrainTexture(layer);
            // A terrain 1000 units wide with tiles of 10 repeats the texture 100 times. The small
            // minimum keeps a zero tile size from dividing by zero.
            repeats = glm::vec2(data.size().x, data.size().z) / glm::max(layer.tileSize, glm::vec2(1e-3f));
        }
        meshProgram_.Set("uColor", texture ? glm::vec4(1.0f) : terrainColor);
        meshProgram_.Set("uUnlit", 0);
        meshProgram_.Set("uInstanceTint", 0);
        meshProgram_.Set("uUvTransform", glm::vec4(repeats, 0.0f, 0.0f));
        meshProgram_.Set("uHasTexture", texture ? 1 : 0);
        if (texture) {
            glActiveTexture(GL_TEXTURE0);
            textures_.Bind(*texture, frame_, stats);
        }
        glDrawElements(GL_TRIANGLES, mesh->indexCount(), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += mesh->indexCount() / 3;
    }
    // A terrain that is switched off briefly keeps its mesh; it goes once more than 120 frames
    // have passed since it was last drawn.
    std::erase_if(terrains_, [&](const auto& entry) { return frame_ - entry.second->lastFrame > 120; });
}

// Draws the far batches only in the part of the screen the terrain leaves open. The same instances
// are drawn again for each group of strips, under a scissor that keeps the groups from
// overlapping.
void GlRenderer::DrawBeyondTerrain(const std::vector<DrawBatch>& batches, RenderStats& stats) {
    if (batches.empty())
        return;
    // Screen strips, each drawn above the rows the terrain covers all across it.
    constexpr int kStrips = 8;
    // Zero covered rows means the whole height is open, so without an active terrain all strips
    // join into one full-screen draw.
    std::vector<int> covered(kStrips, 0);
    const Terrain* terrain = Terrain::activeTerrain();
    if (terrain && terrain->terrainData)
        covered = TerrainCover::CoveredRows(*terrain->terrainData, terrain->GetPosition(), view.view,
                                            view.projection, view.eye, sceneSize_.x, sceneSize_.y, kStrips);
    std::size_t instances = 0;
    for (const DrawBatch& b : batches)
        instances += b.models.size();
    const std::size_t first = instanceCursor_;
    glEnable(GL_SCISSOR_TEST);
    for (int s = 0; s < kStrips;) {
        int end = s + 1;  // strips alike in their rows go as one
        while (end < kStrips && covered[end] == covered[s])
            ++end;
        // Neighbours compute their shared edge by the same formula, so no pixel column is missed
        // or drawn twice. At a width of 1280, strips 0 to 2 span 0 to 480.
        const int x0 = sceneSize_.x * s / kStrips, x1 = sceneSize_.x * end / kStrips;
        if (covered[s] < sceneSize_.y) {
            glScissor(x0, covered[s], x1 - x0, sceneSize_.y - covered[s]);
            // Each group of strips reads the same matrices, so the cursor goes back to the first.
            instanceCursor_ = first;
            DrawBatches(batches, true, stats);
        }
        s = end;
    }
    glDisable(GL_SCISSOR_TEST);
    // Set outright because a fully covered screen draws nothing and would leave the cursor short;
    // the transparent batches' matrices start here.
    instanceCursor_ = first + instances;
}

void GlRenderer::DrawSky(const DrawList& list) {
    const glm::mat4 viewProjection = view.projection * view.view;
    // Every pixel rasterised costs a shader run whether or not the depth test keeps it: below the
    // horizon the clear colour stands in for the sky, unless the sun glows down there.
    std::vector<glm::vec2> corners = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Corners are in clip coordinates, from -1 to 1. A rectangle cut by one straight line has at
    // most five corners, as many as there are uniform names below.
    if (SkyArea::SunClearOfHorizon(list.lightDirection))
        corners = SkyArea::AboveHorizon(viewProjection, view.eye, sceneSize_.x, sceneSize_.y);
    if (corners.size() < 3)
        return;
    static const char* const kCorners[] = {"uCorners[0]", "uCorners[1]", "uCorners[2]", "uCorners[3]",
                                           "uCorners[4]"};
    // The sky leaves the depth buffer as it was for the passes that follow.
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    for (std::size_t i = 0; i < corners.size() && i < std::size(kCorners); ++i)
        skyProgram_.Set(kCorners[i], corners[i]);
    skyProgram_.Set("uInverseViewProjection", glm::inverse(viewProjection));
    skyProgram_.Set("uZenith", view.skyZenith);
    skyProgram_.Set("uHorizon", view.skyHorizon);
    skyProgram_.Set("uLightDirection", list.lightDirection);
    // Core OpenGL requires a bound vertex array even when a draw reads no attributes; the corners
    // come from uniforms.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(std::min(corners.size(), std::size(kCorners))));
    glDepthMask(GL_TRUE);
}

// Every batch's matrices go into one buffer, sent once a frame.
void GlRenderer::UploadInstances(const DrawList& list, RenderStats& stats) {
    instanceData_.clear();
    // This order must match the drawing order. With 10 opaque and 4 far instances, the transparent
    // ones start at matrix 14.
    for (const auto* batches : {&list.opaque, &list.beyondTerrain, &list.transparent}) {
        for (const DrawBatch& b : *batches)
            instanceData_.insert(instanceData_.end(), b.models.begin(), b.models.end());
    }
    instanceCursor_ = 0;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(instanceData_.size() * sizeof(glm::mat4));
    // Passing null first asks for new storage, so the upload need not wait for the GPU to finish
    // with the previous frame's matrices.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData_.data());
    stats.instanceBytes += static_cast<std::size_t>(bytes);
}

namespace {

// A mirroring placement turns the winding over, so its front faces would look like far sides.
bool AnyMirrored(const std::vector<glm::mat4>& models) {
    // A negative determinant of the upper 3 × 3 part marks a mirroring. One such instance turns
    // culling off for the batch, since a single draw call has a single culling state.
    return std::any_of(models.begin(), models.end(),
                       [](const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; });
}

}  // namespace

// Expects meshProgram_ in use and instanceCursor_ at the first batch's matrices, and leaves the
// cursor after the last. Culling starts off and is switched only when a batch differs from the one
// before; its final state is left for the caller to set.
void GlRenderer::DrawBatches(const std::vector<DrawBatch>& batches, bool cullSolids, RenderStats& stats) {
    bool culling = false;
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : batches) {
        const Material& m = *batch.material;
        const GlMeshCache::Entry& mesh = meshes_.Prepare(*batch.mesh, frame_, stats);
        // A closed solid hides its far sides itself: skipping them halves its triangle setup.
        const bool cull = cullSolids && mesh.closed && !AnyMirrored(batch.models);
        if (cull != culling) {
            culling = cull;
            cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        // Batches sit in the instance buffer in drawing order (opaque, beyond the terrain, transparent).
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A matrix takes four attributes, one per column. The pointers move for each batch because
        // OpenGL 3.3 cannot start a draw at a later instance: at cursor 10, column 2 begins at
        // byte 10 × 64 + 32 = 672.
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(GlMeshCache::kInstanceColumns + column, 4, GL_FLOAT, GL_FALSE,
                                  sizeof(glm::mat4),
                                  reinterpret_cast<const void*>(instanceCursor_ * sizeof(glm::mat4) +
                                                                column * sizeof(glm::vec4)));
        meshProgram_.Set("uColor", m.color);
        meshProgram_.Set("uUnlit", m.unlit ? 1 : 0);
        meshProgram_.Set("uInstanceTint", m.instanceTint ? 1 : 0);
        meshProgram_.Set("uUvTransform", glm::vec4(m.mainTextureScale, m.mainTextureOffset));
        meshProgram_.Set("uHasTexture", m.mainTexture ? 1 : 0);
        if (m.mainTexture)
            textures_.Bind(*m.mainTexture, frame_, stats);
        const auto count = static_cast<GLsizei>(batch.models.size());
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        instanceCursor_ += batch.models.size();
        ++stats.drawCalls;
        stats.instances += count;
        // A mesh of 36 indices drawn 50 times counts as 600 triangles but one draw call.
        stats.triangles += static_cast<long long>(mesh.indexCount / 3) * count;
    }
}

// Reads the window's back buffer, so it belongs after Draw and before the buffers are swapped,
// when the contents become undefined. GL returns the bottom row first, which is the order SetRGBA
// expects, so no flip is needed.
Texture2D GlRenderer::ReadPixels() const {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(view.width) * view.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, view.width, view.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Texture2D image;
    image.name = "screenshot";
    image.SetRGBA(view.width, view.height, std::move(rgba));
    return image;
}
