#pragma once
// The renderer's GLSL, in the subset OpenGL 3.3 core and OpenGL ES 3.0 share (GlProgram::Build
// adds the version line). Attribute locations follow gpu_mesh_cache.h.

namespace Shaders {

// Surfaces: lit by the sun (with its shadow when SUN_SHADOW is 1), LOCAL_LIGHTS spot and point
// lights (0..8: the ones reaching the surfaces drawn, see light_sets.h) and the ambient, or shown
// as their colour when LIT is 0. Colour = material colour (per instance) x vertex colour. Each
// combination is its own program: the software rasteriser runs every branch and every loop turn
// of a shader, so what a draw does not need is compiled out.
inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
layout(location = 11) in vec4 aTint;  // the material's colour
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
invariant gl_Position;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = aColor * aTint;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // where the light travels; a zero colour when there is no sun
uniform vec3 uSunColor;
#if SUN_SHADOW
uniform sampler2DShadow uShadowMap;
#endif
#if LOCAL_LIGHTS > 0
uniform vec4 uLightPosition[LOCAL_LIGHTS];   // xyz; w: range
uniform vec4 uLightDirection[LOCAL_LIGHTS];  // xyz: spot axis; w: cos of the cone's half angle, -2 for a point light
uniform vec3 uLightColor[LOCAL_LIGHTS];
#endif

float SunVisibility() {
#if SUN_SHADOW
  vec3 p = vShadow.xyz / vShadow.w;
  // Outside the shadow box: lit. One lookup; the comparison sampler filters the nearest texels.
  vec3 inside = step(vec3(0.0), p) * step(p, vec3(1.0));
  return mix(1.0, texture(uShadowMap, clamp(p, 0.0, 1.0)), inside.x * inside.y * inside.z);
#else
  return 1.0;
#endif
}

#if LOCAL_LIGHTS > 0
// A point light's cone edge of -2 lets every direction through, and the fade is 0 beyond the
// range, so every light takes the same path.
vec3 LocalLight(int i, vec3 n) {
  vec3 toLight = uLightPosition[i].xyz - vWorld;
  float distanceSquared = max(dot(toLight, toLight), 1e-8);
  vec3 l = toLight * inversesqrt(distanceSquared);
  float range = uLightPosition[i].w;
  float fade = clamp(1.0 - distanceSquared / (range * range), 0.0, 1.0);
  float edge = uLightDirection[i].w;
  float cone = smoothstep(edge, mix(edge, 1.0, 0.2), dot(-l, uLightDirection[i].xyz));
  return uLightColor[i] * (max(dot(n, l), 0.0) * fade * fade * cone);
}
#endif

void main() {
  vec4 base = vColor;
#if LIT
  vec3 n = normalize(vNormal + vec3(0.0, 1e-7, 0.0));
  n = gl_FrontFacing ? n : -n;
  vec3 light = uAmbient + uSunColor * (max(dot(n, -uSunDirection), 0.0) * SunVisibility());
#if LOCAL_LIGHTS > 0
  for (int i = 0; i < LOCAL_LIGHTS; ++i) light += LocalLight(i, n);
#endif
  fragColor = vec4(base.rgb * light, base.a);
#else
  fragColor = base;
#endif
}
)";

// The sun's shadow map: depth only.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
  gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Particles and line ribbons, in world space already. Each vertex names its layer of the sprite
// array (see particle_sprites.h): the texel's first channel scales the colour, its second the
// alpha. Lines use the solid layer.
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aLayer;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vUv;
out vec4 vColor;
void main() {
  vUv = vec3(aUv, aLayer);
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(
in vec3 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform mediump sampler2DArray uSprites;
void main() {
  vec2 texel = texture(uSprites, vUv).rg;
  float alpha = vColor.a * texel.g;
  // The empty corners of a round sprite are left alone: no blend, no write.
  if (alpha < 0.004) discard;
  fragColor = vec4(vColor.rgb * texel.r, alpha);
}
)";

}  // namespace Shaders
