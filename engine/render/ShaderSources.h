#pragma once
// The renderer's GLSL ES 3.00 sources (without the version line).

namespace engine::shaderSources {

// What skins a vertex: `Skin()` blends the vertex's bones, read per instance from the
// `uBones` texture while `uSkinned` is set. Goes before the mesh and shadow vertex sources.
extern const char* const kSkinning;
// Meshes, instanced: per-instance model matrix and tint, vertex colours, skinned or not; lit
// by directional and point lights or unlit, textured by the mesh's UVs or by box mapping in
// the world, glowing by the material's emission, fogged.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky, at infinity behind everything: its texture read across at the time of day (the
// material's texture offset) and up by the height of the view direction, fading into the fog
// at the horizon, with the sun's disc and, in a dark sky, stars.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The depth of shadow casters as the light sees them: the mesh layout, nothing drawn.
extern const char* const kShadowDepthVertex;
extern const char* const kShadowDepthFragment;
// Particles and trails: world-space vertices with their own colour.
extern const char* const kColoredVertex;
extern const char* const kColoredFragment;
// Texts in the world: the coloured vertices, masked by the font's glyphs.
extern const char* const kLabelFragment;
// Full-screen passes over the finished image: a plain copy, the depth fog and the
// anti-aliasing.
extern const char* const kFullscreenVertex;
extern const char* const kBlitFragment;
extern const char* const kFogFragment;
extern const char* const kFxaaFragment;
// The user interface: pixel rectangles, coloured, textured or font-masked.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaderSources
