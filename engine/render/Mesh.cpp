/*
 * Builds and changes triangle meshes whose vertex data may be shared between Mesh objects. Changes
 * go through Edit(), which first gives the mesh its own copy if anything else holds the data.
 * AddQuad and Append end in AddTriangle, which computes the normal, grows the bounds and raises
 * the version. The shape factories start from an empty mesh and let the builders in shapes fill
 * it.
 */
#include "engine/render/Mesh.h"

#include "engine/render/MeshShapes.h"

namespace engine {

namespace {

// The corner order decides the side: a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0) gives (0, 1, 0),
// and swapping b and c flips it. A triangle with almost no area gets straight up, which avoids
// dividing by nearly zero.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  return len > 1e-12f ? n / len : Vec3(0, 1, 0);
}

}  // namespace

Mesh::Mesh(std::shared_ptr<const MeshGeometry> geometry)
    // Held as changeable, but Edit() copies it before any change while anyone else holds it.
    : geometry_(std::const_pointer_cast<MeshGeometry>(std::move(geometry))) {
  if (!geometry_) geometry_ = std::make_shared<MeshGeometry>();
}

// A pointer that a caller got from Geometry() counts as sharing too, so the data it sees stays
// unchanged.
MeshGeometry& Mesh::Edit() {
  if (geometry_.use_count() > 1) geometry_ = std::make_shared<MeshGeometry>(*geometry_);
  return *geometry_;
}

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float tint) {
  MeshGeometry& g = Edit();
  Vec3 n = FaceNormal(a, b, c);
  // The first point starts the box. Growing the default one would pull in the origin, so a mesh
  // from x = 5 to 6 would get bounds from 0.
  bool first = g.vertices.empty();
  for (Vec3 p : {a, b, c}) {
    g.vertices.push_back({p, n, color, tint});
    if (first) {
      g.bounds = engine::Bounds{p, Vec3(0)};
      first = false;
    } else {
      g.bounds.Encapsulate(p);
    }
  }
  ++g.version;
}

// The corners go round the edge in order, since the quad is split along the diagonal from a to c.
void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, float tint) {
  AddTriangle(a, b, c, color, tint);
  AddTriangle(a, c, d, color, tint);
}

void Mesh::Append(const Mesh& other, const Mat4& placement, const Color* color) {
  // A mirroring placement would turn the faces inside out; keep them facing outwards.
  bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
  // Held apart: `other` may be this very mesh, whose vertices the loop adds to.
  const std::shared_ptr<const MeshGeometry> source = other.geometry_;
  const auto& v = source->vertices;
  Edit().vertices.reserve(Vertices().size() + v.size());
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = Vec3(placement * Vec4(v[i + k].position, 1));
    if (mirrored) std::swap(p[1], p[2]);
    Color c = color ? *color : v[i].color;
    float tint = color ? 0.0f : v[i].tint;
    // The normal is worked out again from the placed corners, so uneven scaling needs no separate
    // normal transform.
    AddTriangle(p[0], p[1], p[2], c, tint);
  }
}

void Mesh::Clear() {
  MeshGeometry& g = Edit();
  g.vertices.clear();
  g.bounds = {};
  ++g.version;
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  shapes::AddBox(*m, size);
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, MeshAxis axis) {
  auto m = std::make_shared<Mesh>();
  shapes::AddCylinder(*m, radius, height, segments, axis);
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  shapes::AddSphere(*m, radius, rings, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int rings, int segments,
                                    MeshAxis axis) {
  auto m = std::make_shared<Mesh>();
  shapes::AddCapsule(*m, radius, height, rings, segments, axis);
  return m;
}

std::shared_ptr<Mesh> Mesh::Wedge(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  shapes::AddWedge(*m, size);
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  shapes::AddPlane(*m, size);
  return m;
}

}  // namespace engine
