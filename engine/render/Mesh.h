#pragma once
// Procedural low-poly geometry. A mesh is a flat-shaded triangle list built from simple shapes
// (box, cylinder, sphere, capsule, wedge, plane) or from "parts", a composition of them, each
// with its own placement and optional colour. The vertex data lives on the CPU, so bounds and
// sizes are there in headless runs too; the renderer uploads it when it first draws the mesh.
//
// Scene files declare meshes under "assets": {"meshes": {"Wheel": {...}}} or inline in a field:
//   {"shape": "box", "size": [x, y, z]}
//   {"shape": "cylinder", "radius": r, "height": h, "segments": n, "axis": "x" | "y" | "z"}
//   {"shape": "sphere", "radius": r, "rings": n, "segments": n}
//   {"shape": "capsule", "radius": r, "height": h, "rings": n, "segments": n, "axis": ...}
//   {"shape": "wedge", "size": [x, y, z]}   a ramp rising towards +z
//   {"shape": "plane", "size": [x, z]}      facing up
//   {"shape": "parts", "parts": [{<shape>, "position", "rotation", "scale", "color"}...]}
// Every shape may carry "color"; parts without one take the renderer's material colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Color color{1, 1, 1, 1};
  // 1: the material colour tints this vertex; 0: the vertex keeps its own colour.
  float tint = 1;
};

enum class MeshAxis { X, Y, Z };

// Triangles being put together: three corners each, every corner with its face's colour and
// tint. Normals and bounds are left for the mesh they end up in (Mesh::AddFaces), which works
// them out once from the final corners instead of at every step of a composition.
struct MeshFaces {
  std::vector<MeshVertex> vertices;  // normals not yet set

  void Add(Vec3 a, Vec3 b, Vec3 c, Color color = {1, 1, 1, 1}, float tint = 1) {
    vertices.push_back({a, {}, color, tint});
    vertices.push_back({b, {}, color, tint});
    vertices.push_back({c, {}, color, tint});
  }
  // Places the triangles from vertex `from` on (a multiple of three) by `placement`; a
  // `color` given replaces theirs and stops the material from tinting them.
  void Place(size_t from, const Mat4& placement, const Color* color = nullptr);
};

// The vertex data of a mesh. Meshes may share one (those a scene builds from the same
// description do, from one load to the next); a mesh that changes makes its own copy first,
// so a shared geometry never changes. The renderer keeps one vertex buffer per geometry.
struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  engine::Bounds bounds;
  uint64_t version = 0;  // goes up with every change
};

class Mesh : public Asset {
 public:
  static constexpr const char* kAssetKind = "meshes";
  // Builds the described shape, or takes the geometry built from an equal description
  // before (see MeshLibrary).
  static std::shared_ptr<Mesh> FromJson(const Json& desc, LoadContext& ctx);

  Mesh() : geometry_(std::make_shared<MeshGeometry>()) {}
  // A mesh drawing `geometry` (which it copies before any change of its own).
  explicit Mesh(std::shared_ptr<const MeshGeometry> geometry);

  // Ready-made shapes centred on the origin (the wedge and plane sit on y = 0's centre too).
  static std::shared_ptr<Mesh> Box(Vec3 size);
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 12,
                                        MeshAxis axis = MeshAxis::Y);
  static std::shared_ptr<Mesh> Sphere(float radius, int rings = 4, int segments = 8);
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int rings = 2, int segments = 8,
                                       MeshAxis axis = MeshAxis::Y);
  static std::shared_ptr<Mesh> Wedge(Vec3 size);
  static std::shared_ptr<Mesh> Plane(Vec2 size);

  // Triangle list, three vertices per face, face normals.
  const std::vector<MeshVertex>& Vertices() const { return geometry_->vertices; }
  size_t TriangleCount() const { return geometry_->vertices.size() / 3; }
  // Local-space box around every vertex (all zero for an empty mesh).
  engine::Bounds Bounds() const { return geometry_->bounds; }
  // Changes whenever the vertex data does (the renderer re-uploads on change).
  uint64_t Version() const { return geometry_->version; }
  // The vertex data, perhaps shared with other meshes; never changed while shared.
  std::shared_ptr<const MeshGeometry> Geometry() const { return geometry_; }

  // Appends another mesh's triangles, placed by `placement`. A `color` given overrides the
  // appended vertices' colours and stops the material from tinting them.
  void Append(const Mesh& other, const Mat4& placement, const Color* color = nullptr);
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color = {1, 1, 1, 1}, float tint = 1);
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color = {1, 1, 1, 1}, float tint = 1);
  // Appends the triangles, with their face normals, as AddTriangle would one by one.
  void AddFaces(MeshFaces&& faces);
  void Clear();

 private:
  // The geometry, made this mesh's own first when another mesh (or the library) shares it.
  MeshGeometry& Edit();

  std::shared_ptr<MeshGeometry> geometry_;  // never null
};

}  // namespace engine
