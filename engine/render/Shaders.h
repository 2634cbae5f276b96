#pragma once
// GLSL sources of the renderer's two programs.

namespace engine::shaders {

// Lit, instanced: flat-shaded meshes, particles and trails. Fog is exponential squared in the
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  vColor = vec4(mix(aColor.rgb, aColor.rgb * iColor.rgb, aTint), aColor.a * iColor.a);
  vEmission = iEmission.rgb;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPosition;
uniform float uFogDensity;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i)
    light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
  vec3 color = vColor.rgb * light + vEmission;
  float d = uFogDensity * distance(vWorld, uCameraPosition);
  color = mix(uFogColor, color, exp(-d * d));
  fragColor = vec4(color, vColor.a);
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
