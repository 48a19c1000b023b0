/*
 * Holds the GLSL text for the world, sky, shadow, particle, label, image-pass and interface
 * drawing. The sources carry no version line, so it has to be put in front before compiling.
 * Stages are joined by the names of their varyings: the coloured vertex stage suits both the
 * coloured and label fragments, and the fullscreen one suits the copy, fog and FXAA fragments. The
 * mesh and shadow vertex stages call Skin(), so the skinning text must come before them in the
 * same source. Instanced stages read the model matrix from locations 3 onwards, one column each.
 */
#include "engine/render/ShaderSources.h"

namespace engine::shaderSources {

// A bone's three texels are the top rows of an affine matrix, turned into columns here because
// GLSL matrices are column-major. Bone 5 of the draw's instance 2 sits at x 15 to 17 in row 2, so
// rows must follow the order of the instances drawn. Adding 0.5 before the cast rounds an index
// that arrives as 4.9999 to 5. The weights are not normalised here: they must sum to 1, or the
// blended matrix scales the vertex and its w.
const char* const kSkinning = R"(
layout(location = 9) in vec4 aBones;
layout(location = 10) in vec4 aWeights;
uniform int uSkinned;
uniform highp sampler2D uBones;  // per instance a row of bones, each three texels: its rows
mat4 Bone(int bone) {
  vec4 r0 = texelFetch(uBones, ivec2(bone * 3, gl_InstanceID), 0);
  vec4 r1 = texelFetch(uBones, ivec2(bone * 3 + 1, gl_InstanceID), 0);
  vec4 r2 = texelFetch(uBones, ivec2(bone * 3 + 2, gl_InstanceID), 0);
  return mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0),
              vec4(r0.z, r1.z, r2.z, 0.0), vec4(r0.w, r1.w, r2.w, 1.0));
}
// The vertex's bones blended by their weights; nothing for a mesh without bones.
mat4 Skin() {
  if (uSkinned == 0) return mat4(1.0);
  mat4 m = mat4(0.0);
  for (int i = 0; i < 4; ++i)
    if (aWeights[i] > 0.0) m += Bone(int(aBones[i] + 0.5)) * aWeights[i];
  return m;
}
)";

// Skinning comes first, in the mesh's own space, and then the instance's matrix places the result.
// Normals use the inverse transpose so that they stay square to the surface under uneven scale:
// with x scaled by 2, (1, 1, 0) becomes (0.5, 1, 0). They are left unnormalised for the fragment
// stage. In box mapping, ties go to y, then x; with a 2 metre tile, a floor point at x = 5 gets u
// = 2.5 before uTexScale and uTexOffset, which still apply.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform float uWorldTile;  // metres one texture tile covers on every face; 0: the mesh's UVs
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec4 vShadow;  // where the point lies in the light's shadow map
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3) * Skin();
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vShadow = uShadowMatrix * world;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vec2 uv = aUv;
  if (uWorldTile > 0.0) {
    // Box mapping: each face takes the world's plane it faces, so walls of any size tile.
    vec3 n = abs(normalize(vNormal));
    uv = n.y >= n.x && n.y >= n.z ? world.xz : (n.x >= n.z ? world.zy : world.xy);
    uv /= uWorldTile;
  }
  vUv = uv * uTexScale + uTexOffset;
  vTint = aTint * aColor;
  gl_Position = uViewProjection * world;
}
)";

// The array sizes cap the lights at 4 directional and 8 point, and only light 0 can be shadowed,
// so the shadow caster must be put first. The shadow bias grows from 0.0004 on faces turned to the
// light to 0.002 at grazing angles, where a surface would otherwise shadow itself. A point light
// of range 10 at distance 5 gives 0.25 of its colour to a face turned to it and 0.0625 to one
// turned away. Emission is added after lighting, so it glows in the dark, but before fog, which
// still hides it. Fog factor 1 means clear; alpha is untouched by either.
const char* const kMeshFragment = R"(
precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uEye;
uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFog;     // density, start, end
uniform int uShadowed;  // the first light casts shadows
uniform mediump sampler2DShadow uShadowMap;
out vec4 fragColor;
// How much of the first light reaches this point: 1 in the open, 0 in full shadow, the edges
// softened over four filtered samples (each one already blends four texels). Outside the
// shadow map everything is lit.
float Lit(vec3 n) {
  vec3 c = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float bias = 0.0004 + 0.0016 * (1.0 - max(dot(n, -uLightDirection[0]), 0.0));
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      lit += texture(uShadowMap, vec3(c.xy + (vec2(float(x), float(y)) - 0.5) * texel, c.z - bias));
  return lit / 4.0;
}
void main() {
  vec4 base = texture(uTexture, vUv) * uColor * vTint;
  vec3 color = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < 4; ++i) {
      if (i >= uLightCount) break;
      float reach = i == 0 && uShadowed == 1 ? Lit(n) : 1.0;
      light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0) * reach;
    }
    // Point lights fall off smoothly to nothing at their range; a little of each wraps
    // round, so that a lamp's pool reads on every face near it.
    for (int i = 0; i < 8; ++i) {
      if (i >= uPointCount) break;
      vec3 d = uPointPosition[i] - vWorld;
      float dist = length(d);
      float f = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      light += uPointColor[i] * (f * f) * (0.25 + 0.75 * max(dot(n, d / max(dist, 0.001)), 0.0));
    }
    color *= light;
  }
  color += uEmission;
  if (uFogMode > 0) {
    float d = length(vWorld - uEye);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFog.x * d);
    else f = exp(-(uFog.x * d) * (uFog.x * d));
    color = mix(uFogColor.rgb, color, f);
  }
  fragColor = vec4(color, base.a);
}
)";

// With w = 0 the view's translation drops out, and the model's would too, so its fourth column is
// not read. Setting z to 0.99999 of w gives a depth just short of 1, which avoids clipping at the
// far plane and lets the sky pass a less-than test against a depth of 1.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
uniform mat4 uViewProjection;
out vec3 vDirection;
void main() {
  vDirection = mat3(aModel0.xyz, aModel1.xyz, aModel2.xyz) * aPosition;
  // A direction, not a point: the sky stays put as the eye moves, and lies on the far plane.
  vec4 clip = uViewProjection * vec4(vDirection, 0.0);
  gl_Position = vec4(clip.xy, clip.w * 0.99999, clip.w);
}
)";

// The texture serves as a vertical gradient: u is fixed and v follows height, clamped away from
// the edges so filtering cannot wrap. Directions below the horizon take the horizon's colour.
// Stars light about one direction cell in 400, and only where the sky's own colour is dark,
// whatever the sun's height. The sun is a sharp disc plus a tight and a wide glow, all fading out
// as it sinks from 0.04 to -0.08. uSunDirection must be unit length, or the powers go wrong. Fog
// comes last and covers sun and stars: full at the horizon, gone by a dir.y of 0.18.
const char* const kSkyFragment = R"(
precision highp float;
in vec3 vDirection;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // zero for no sun
uniform int uFogMode;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDirection);
  float height = clamp(dir.y, 0.0, 1.0);
  vec2 uv = vec2(uTexOffset.x, clamp(height * uTexScale.y + uTexOffset.y, 0.02, 0.98));
  vec3 color = (texture(uTexture, uv) * uColor).rgb;

  float night = 1.0 - smoothstep(0.06, 0.3, dot(color, vec3(0.3, 0.59, 0.11)));
  vec3 cell = floor(dir * 260.0);
  float star = fract(sin(dot(cell, vec3(12.9898, 78.233, 45.164))) * 43758.5453);
  color += vec3(0.9) * step(0.9975, star) * night * smoothstep(0.02, 0.25, dir.y);

  float toSun = max(dot(dir, uSunDirection), 0.0);
  float up = smoothstep(-0.08, 0.04, uSunDirection.y);
  color += uSunColor * up * (smoothstep(0.9993, 0.9996, toSun) * 2.0 + pow(toSun, 300.0) * 0.6 +
                             pow(toSun, 12.0) * 0.12);

  if (uFogMode > 0) color = mix(uFogColor.rgb, color, smoothstep(0.0, 0.18, dir.y));
  fragColor = vec4(color, 1.0);
}
)";

// Must place vertices exactly as kMeshVertex does, skinning included, or shadows come away from
// their casters. Here uViewProjection is the light's matrix, not the eye's.
const char* const kShadowDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position =
      uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * Skin() * vec4(aPosition, 1.0);
}
)";

// Empty because the rasteriser writes the depth itself and no colour is wanted.
const char* const kShadowDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Positions arrive already in world space, so there is no model matrix and differently placed
// shapes can share one draw.
const char* const kColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColoredFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform int uRound;
out vec4 fragColor;
void main() {
  float a = vColor.a;
  if (uRound == 1) a *= 1.0 - smoothstep(0.5, 1.0, length(vUv * 2.0 - 1.0));
  fragColor = vec4(vColor.rgb, a);
}
)";

// The texture's red channel is the glyph's coverage and scales only alpha, so the colour stays
// even along soft edges.
const char* const kLabelFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
)";

// Needs no vertex buffer, just a draw of three vertices. Ids 0, 1 and 2 give UVs (0, 0), (2, 0)
// and (0, 2), hence corners (-1, -1), (3, -1) and (-1, 3): one triangle larger than the screen,
// whose visible part has UVs from 0 to 1 and no diagonal seam.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A white uColor gives a plain copy; its alpha scales the image's alpha too.
const char* const kBlitFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uImage;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uImage, vUv) * uColor; }
)";

// Turns stored depth back into distance along the view axis, so uNear and uFar must be those of
// the perspective projection that wrote it. With near 1 and far 100, depth 0 gives 1 and depth 1
// gives 100. At density 0.1 and offset 10, a point 20 metres away is about 63% fogged. The fog
// colour's alpha caps the amount, even at the far plane.
const char* const kFogFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uImage;
uniform sampler2D uDepth;
uniform float uNear;
uniform float uFar;
uniform vec4 _FogColor;
uniform float _FogDensity;
uniform float _FogOffset;
out vec4 fragColor;
void main() {
  vec4 image = texture(uImage, vUv);
  float z = texture(uDepth, vUv).r * 2.0 - 1.0;
  float distance = 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
  float amount = 1.0 - exp(-_FogDensity * max(distance - _FogOffset, 0.0));
  fragColor = vec4(mix(image.rgb, _FogColor.rgb, clamp(amount, 0.0, 1.0) * _FogColor.a), 1.0);
}
)";

// A light FXAA: where the image's brightness changes sharply, blend along the edge. The
// texel size comes from the image itself.
const char* const kFxaaFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 texel = 1.0 / vec2(textureSize(uImage, 0));
  vec3 middle = texture(uImage, vUv).rgb;
  float nw = Luma(texture(uImage, vUv + vec2(-1.0, -1.0) * texel).rgb);
  float ne = Luma(texture(uImage, vUv + vec2(1.0, -1.0) * texel).rgb);
  float sw = Luma(texture(uImage, vUv + vec2(-1.0, 1.0) * texel).rgb);
  float se = Luma(texture(uImage, vUv + vec2(1.0, 1.0) * texel).rgb);
  float m = Luma(middle);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.0312, hi * 0.125)) {
    fragColor = vec4(middle, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * texel;
  vec3 a = 0.5 * (texture(uImage, vUv - dir / 6.0).rgb + texture(uImage, vUv + dir / 6.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uImage, vUv - dir * 0.5).rgb +
                              texture(uImage, vUv + dir * 0.5).rgb);
  float lb = Luma(b);
  fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// Positions are in the units of uScreen with the origin at the bottom left and y upwards: on an
// 800 by 600 screen, (400, 300) lands in the middle.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program serves text and pictures. With uFontMask at 1, red is coverage for the vertex
// colour; otherwise the texel is tinted, alpha included. Being a uniform, the switch cannot change
// within a draw.
const char* const kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uFontMask;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uFontMask == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

}  // namespace engine::shaderSources
