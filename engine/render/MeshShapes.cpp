#include "engine/render/MeshShapes.h"

#include <vector>

namespace engine::shapes {

namespace {

constexpr float kPi = 3.14159265358979f;

// Every shape here is convex, so a face is turned to look away from a point inside it.
void AddOutward(MeshFaces& m, Vec3 a, Vec3 b, Vec3 c, Vec3 inside = Vec3(0)) {
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) < 1e-12f) return;  // degenerate (a pole of a sphere)
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
  m.Add(a, b, c);
}

void AddOutwardQuad(MeshFaces& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside = Vec3(0)) {
  AddOutward(m, a, b, c, inside);
  AddOutward(m, a, c, d, inside);
}

// Maps a shape built along y onto `axis`.
Vec3 OntoAxis(Vec3 p, MeshAxis axis) {
  switch (axis) {
    case MeshAxis::X:
      return {p.y, -p.x, p.z};
    case MeshAxis::Z:
      return {p.x, -p.z, p.y};
    case MeshAxis::Y:
      break;
  }
  return p;
}

struct ProfilePoint {
  float radius, y;
};

// Turns a profile (bottom to top) about the axis.
void AddLathe(MeshFaces& m, const std::vector<ProfilePoint>& profile, int segments,
              MeshAxis axis) {
  m.vertices.reserve(m.vertices.size() + (profile.size() - 1) * size_t(segments) * 6);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    ProfilePoint lo = profile[i], hi = profile[i + 1];
    for (int s = 0; s < segments; ++s) {
      float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
      auto at = [&](ProfilePoint p, float a) {
        return OntoAxis({p.radius * std::sin(a), p.y, p.radius * std::cos(a)}, axis);
      };
      Vec3 p00 = at(lo, a0), p01 = at(lo, a1), p10 = at(hi, a0), p11 = at(hi, a1);
      if (lo.radius < 1e-6f) {
        AddOutward(m, p00, p10, p11);
      } else if (hi.radius < 1e-6f) {
        AddOutward(m, p00, p01, p10);
      } else {
        AddOutwardQuad(m, p00, p01, p11, p10);
      }
    }
  }
}

void AddCap(std::vector<ProfilePoint>& out, float radius, float centreY, int rings, bool top) {
  for (int i = 0; i <= rings; ++i) {
    // From the equator to the pole (top) or from the pole to the equator (bottom).
    float t = top ? float(i) / rings : float(rings - i) / rings;
    float a = t * kPi * 0.5f;
    float y = radius * std::sin(a);
    out.push_back({radius * std::cos(a), top ? centreY + y : centreY - y});
  }
}

}  // namespace

void AddBox(MeshFaces& m, Vec3 size) {
  Vec3 h = size * 0.5f;
  Vec3 c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
  AddOutwardQuad(m, c[0], c[1], c[3], c[2]);  // -z
  AddOutwardQuad(m, c[4], c[5], c[7], c[6]);  // +z
  AddOutwardQuad(m, c[0], c[1], c[5], c[4]);  // -y
  AddOutwardQuad(m, c[2], c[3], c[7], c[6]);  // +y
  AddOutwardQuad(m, c[0], c[2], c[6], c[4]);  // -x
  AddOutwardQuad(m, c[1], c[3], c[7], c[5]);  // +x
}

void AddCylinder(MeshFaces& m, float radius, float height, int segments, MeshAxis axis) {
  float h = height * 0.5f;
  AddLathe(m, {{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments, axis);
}

void AddSphere(MeshFaces& m, float radius, int rings, int segments) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    float a = -kPi * 0.5f + kPi * i / rings;
    profile.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  AddLathe(m, profile, segments, MeshAxis::Y);
}

void AddCapsule(MeshFaces& m, float radius, float height, int rings, int segments, MeshAxis axis) {
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<ProfilePoint> profile;
  AddCap(profile, radius, -half, rings, false);
  AddCap(profile, radius, half, rings, true);
  AddLathe(m, profile, segments, axis);
}

void AddWedge(MeshFaces& m, Vec3 size) {
  Vec3 h = size * 0.5f;
  Vec3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z};  // front edge, on the ground
  Vec3 bbl{-h.x, -h.y, h.z}, bbr{h.x, -h.y, h.z};  // back, on the ground
  Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};      // back, at the top
  Vec3 inside{0, -h.y / 3, h.z / 3};               // the centroid of the wedge's cross-section
  AddOutwardQuad(m, bl, br, bbr, bbl, inside);     // bottom
  AddOutwardQuad(m, bbl, bbr, tr, tl, inside);     // back
  AddOutwardQuad(m, bl, br, tr, tl, inside);       // slope
  AddOutward(m, bl, bbl, tl, inside);              // left side
  AddOutward(m, br, bbr, tr, inside);              // right side
}

void AddPlane(MeshFaces& m, Vec2 size) {
  float x = size.x * 0.5f, z = size.y * 0.5f;
  // Wound so that the face looks up.
  m.Add({-x, 0, -z}, {-x, 0, z}, {x, 0, z});
  m.Add({-x, 0, -z}, {x, 0, z}, {x, 0, -z});
}

}  // namespace engine::shapes
