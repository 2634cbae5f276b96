#pragma once
// GLSL sources of the renderer's programs, in the common part of GLSL 3.30 and GLSL ES 3.00;
// GlProgram puts the dialect's version line (GlApi.h) in front.

namespace engine::shaders {

// Lit, instanced: flat-shaded meshes, cube particles and trails. Our meshes are low-poly with
// one normal per face and the lights are directional, so all the lighting is done per vertex
// and the pixels only take the interpolated colour. The ambient blends from the ground's
// colour (faces looking down) to the sky's (looking up). Fog is exponential squared in the
// distance from the camera; a density of 0 turns it off.
inline constexpr const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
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

inline constexpr const char* kLitFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Soft round spots (puffs, blob shadows): one quad per instance from its centre and two
// half-axes, opaque in the middle and fading out over the outer `softness` of the radius.
// Fog thins them out rather than tinting them: what lies behind is fogged already.
inline constexpr const char* kSpriteVertex = R"(layout(location = 0) in vec2 aCorner;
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

inline constexpr const char* kSpriteFragment = R"(in vec2 vCorner;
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
inline constexpr const char* kOverlayVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aStyle;
layout(location = 5) in vec3 aRect;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vStyle;
out vec3 vRect;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vStyle = aStyle;
  vRect = aRect;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Style: textured, radial fill, shape, line width; rect: width, height, corner radius (pixels).
// The shape distances are those of QuadShapeDistance (Overlay2D.cpp), term for term.
inline constexpr const char* kOverlayFragment = R"(in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vStyle;
in vec3 vRect;
uniform sampler2D uAtlas;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + vec2(r);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}
float heart(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - 0.35355339;
  vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
  return sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)), dot(b, b))) * sign(p.x - p.y);
}
float star(vec2 p, float inner) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= 1.0;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, 1.0);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
float triangle(vec2 p, vec2 h) {
  vec2 p0 = vec2(0.0, h.y), p1 = vec2(h.x, -h.y), p2 = vec2(-h.x, -h.y);
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(cross2(e0, e2));
  float d = min(min(dot(pq0, pq0), dot(pq1, pq1)), dot(pq2, pq2));
  float inside = min(min(s * cross2(v0, e0), s * cross2(v1, e1)), s * cross2(v2, e2));
  return -sqrt(d) * sign(inside);
}
float shapeDistance(vec2 d, vec2 h, float shape, float radius) {
  float shorter = min(h.x, h.y);
  if (shape < 0.5) return roundedBox(d, h, clamp(radius, 0.0, shorter));
  if (shape < 1.5) return (length(d / h) - 1.0) * shorter;
  if (shape < 2.5) {
    float s = min(h.x / 0.604, h.y / 0.552);
    return heart(d / s + vec2(0.0, 0.552)) * s;
  }
  if (shape < 3.5) {
    float s = min(h.x / 0.951, h.y / 0.905);
    return star(d / s + vec2(0.0, 0.0955), 0.45) * s;
  }
  return triangle(d, h);
}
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
  float shape = vStyle.z, lineWidth = vStyle.w;
  if (shape > 0.5 || vRect.z > 0.0 || lineWidth > 0.0) {
    vec2 h = vRect.xy * 0.5;
    float dist = shapeDistance(vLocal * vRect.xy - h, h, shape, vRect.z);
    float c = clamp(0.5 - dist, 0.0, 1.0);
    if (lineWidth > 0.0) c *= clamp(0.5 + dist + lineWidth, 0.0, 1.0);
    alpha *= c;
  }
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace engine::shaders
