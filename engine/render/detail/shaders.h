// GLSL ES 3.0 sources of the renderer's programs (shaders.cpp).
#pragma once

namespace eng::render::detail {

// Lit, textured meshes with the sun's shadow map and distance fog.
extern const char* const kMeshVS;
extern const char* const kMeshFS;
// Depth only, for the shadow map.
extern const char* const kDepthVS;
extern const char* const kDepthFS;
// A full-screen sky gradient.
extern const char* const kSkyVS;
extern const char* const kSkyFS;
// Camera-facing particle quads.
extern const char* const kParticleVS;
extern const char* const kParticleFS;
// The scene's texture stretched over the whole output.
extern const char* const kCompositeVS;
extern const char* const kCompositeFS;
// Interface quads and text (uMode 1: distance-field glyphs).
extern const char* const kUiVS;
extern const char* const kUiFS;

}  // namespace eng::render::detail
