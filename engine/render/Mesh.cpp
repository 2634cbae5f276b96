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

// Grows `g`'s bounds by the vertices from `from` on, one after another, exactly as adding them
// one at a time does (the bounds are kept as centre and size, so the order matters to the bit).
void Encapsulate(MeshGeometry& g, size_t from) {
  for (size_t i = from; i < g.vertices.size(); ++i) {
    const Vec3 p = g.vertices[i].position;
    if (i == 0) {
      g.bounds = engine::Bounds{p, Vec3(0)};
    } else {
      g.bounds.Encapsulate(p);
    }
  }
}

std::shared_ptr<Mesh> FromFaces(MeshFaces&& faces) {
  auto m = std::make_shared<Mesh>();
  m->AddFaces(std::move(faces));
  return m;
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

void MeshFaces::Place(size_t from, const Mat4& placement, const Color* color) {
  // A mirroring placement would turn the faces inside out; keep them facing outwards.
  const bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
  for (size_t i = from; i + 2 < vertices.size(); i += 3) {
    MeshVertex* v = &vertices[i];
    for (int k = 0; k < 3; ++k) v[k].position = Vec3(placement * Vec4(v[k].position, 1));
    if (mirrored) std::swap(v[1].position, v[2].position);
    // A face has one colour: its first corner's.
    const Color c = color ? *color : v[0].color;
    const float tint = color ? 0.0f : v[0].tint;
    for (int k = 0; k < 3; ++k) {
      v[k].color = c;
      v[k].tint = tint;
    }
  }
}

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float tint) {
  MeshGeometry& g = Edit();
  const Vec3 n = FaceNormal(a, b, c);
  const size_t from = g.vertices.size();
  for (Vec3 p : {a, b, c}) g.vertices.push_back({p, n, color, tint});
  Encapsulate(g, from);
  ++g.version;
}

// The corners go round the edge in order, since the quad is split along the diagonal from a to c.
void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, float tint) {
  AddTriangle(a, b, c, color, tint);
  AddTriangle(a, c, d, color, tint);
}

void Mesh::AddFaces(MeshFaces&& faces) {
  auto& added = faces.vertices;
  added.resize(added.size() / 3 * 3);  // whole triangles only
  MeshGeometry& g = Edit();
  const size_t from = g.vertices.size();
  if (from == 0) {
    g.vertices = std::move(added);
  } else {
    g.vertices.insert(g.vertices.end(), added.begin(), added.end());
  }
  for (size_t i = from; i + 2 < g.vertices.size(); i += 3) {
    MeshVertex* v = &g.vertices[i];
    const Vec3 n = FaceNormal(v[0].position, v[1].position, v[2].position);
    v[0].normal = v[1].normal = v[2].normal = n;
  }
  Encapsulate(g, from);
  ++g.version;
}

void Mesh::Append(const Mesh& other, const Mat4& placement, const Color* color) {
  MeshFaces placed;
  // A copy first: `other` may be this very mesh.
  placed.vertices = other.Vertices();
  placed.Place(0, placement, color);
  AddFaces(std::move(placed));
}

void Mesh::Clear() {
  MeshGeometry& g = Edit();
  g.vertices.clear();
  g.bounds = {};
  ++g.version;
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  MeshFaces faces;
  shapes::AddBox(faces, size);
  return FromFaces(std::move(faces));
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, MeshAxis axis) {
  MeshFaces faces;
  shapes::AddCylinder(faces, radius, height, segments, axis);
  return FromFaces(std::move(faces));
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
  MeshFaces faces;
  shapes::AddSphere(faces, radius, rings, segments);
  return FromFaces(std::move(faces));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int rings, int segments,
                                    MeshAxis axis) {
  MeshFaces faces;
  shapes::AddCapsule(faces, radius, height, rings, segments, axis);
  return FromFaces(std::move(faces));
}

std::shared_ptr<Mesh> Mesh::Wedge(Vec3 size) {
  MeshFaces faces;
  shapes::AddWedge(faces, size);
  return FromFaces(std::move(faces));
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size) {
  MeshFaces faces;
  shapes::AddPlane(faces, size);
  return FromFaces(std::move(faces));
}

}  // namespace engine
