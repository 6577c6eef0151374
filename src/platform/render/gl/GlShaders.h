#pragma once

// GLSL 330 core sources kept within GLSL ES 3.00 (no features beyond it).
namespace GlShaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace GlShaders
