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

class Mesh : public Asset {
 public:
  static constexpr const char* kAssetKind = "meshes";
  static std::shared_ptr<Mesh> FromJson(const Json& desc, LoadContext& ctx);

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
  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  size_t TriangleCount() const { return vertices_.size() / 3; }
  // Local-space box around every vertex (all zero for an empty mesh).
  engine::Bounds Bounds() const { return bounds_; }
  // Changes whenever the vertex data does (the renderer re-uploads on change).
  uint64_t Version() const { return version_; }

  // Appends another mesh's triangles, placed by `placement`. A `color` given overrides the
  // appended vertices' colours and stops the material from tinting them.
  void Append(const Mesh& other, const Mat4& placement, const Color* color = nullptr);
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color = {1, 1, 1, 1}, float tint = 1);
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color = {1, 1, 1, 1}, float tint = 1);
  void Clear();

 private:
  std::vector<MeshVertex> vertices_;
  engine::Bounds bounds_;
  uint64_t version_ = 0;
};

}  // namespace engine
