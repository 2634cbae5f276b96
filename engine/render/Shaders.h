#pragma once
// GLSL sources of the renderer's programs.

namespace engine::shaders {

// Lit, instanced: flat-shaded meshes, cube particles and trails. Our meshes are low-poly with
// one normal per face and the lights are directional, so all the lighting is done per vertex
// and the pixels only take the interpolated colour. The ambient blends from the ground's
// colour (faces looking down) to the sky's (looking up). Fog is exponential squared in the
// distance from the camera; a density of 0 turns it off.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTint;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPosition;
uniform float uFogDensity;
uniform vec3 uFogColor;
uniform bool uTwoSided;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  // The inverse transpose of a rotation times a scale: the matrix itself with each axis
  // divided by its squared length (far cheaper per vertex than a full inverse).
  mat3 m = mat3(iModel);
  vec3 n = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
  vec3 toCamera = uCameraPosition - world.xyz;
  if (uTwoSided && dot(n, toCamera) < 0.0) n = -n;
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  for (int i = 0; i < uLightCount; ++i)
    light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
  vec3 base = mix(aColor.rgb, aColor.rgb * iColor.rgb, aTint);
  vec3 color = base * light + iEmission.rgb;
  float d = uFogDensity * length(toCamera);
  vColor = vec4(mix(uFogColor, color, exp(-d * d)), aColor.a * iColor.a);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Soft round spots (puffs, blob shadows): one quad per instance from its centre and two
// half-axes, opaque in the middle and fading out over the outer `softness` of the radius.
// Fog thins them out rather than tinting them: what lies behind is fogged already.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenter;
layout(location = 2) in vec4 iAxisU;
layout(location = 3) in vec4 iAxisV;
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
out vec2 vCorner;
out vec4 vColor;
out float vInner;
void main() {
  vec3 world = iCenter.xyz + iAxisU.xyz * aCorner.x + iAxisV.xyz * aCorner.y;
  float d = uFogDensity * distance(world, uCameraPosition);
  vCorner = aCorner;
  vColor = vec4(iColor.rgb, iColor.a * exp(-d * d));
  vInner = 1.0 - max(iCenter.w, 0.001);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vInner;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r >= 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(vInner, 1.0, r)));
}
)";

// Overlay quads in screen pixels: plain colour or alpha from the glyph atlas, with the
// radial fill cut out in the quad's own 0..1 coordinates (clockwise from straight up).
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aStyle;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec2 vStyle;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vStyle = aStyle;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec2 vStyle;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float fill = vStyle.y;
  if (fill < 1.0) {
    vec2 d = vLocal - vec2(0.5);
    float turns = atan(d.x, d.y) / 6.2831853;
    if (turns < 0.0) turns += 1.0;
    if (fill <= 0.0 || turns >= fill) discard;
  }
  float alpha = vColor.a;
  if (vStyle.x > 0.5) alpha *= texture(uAtlas, vUv).r;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace engine::shaders
