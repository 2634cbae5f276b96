#pragma once
// The shape builders behind Mesh: each appends a flat-shaded, outward-facing shape centred on
// the origin.
#include "engine/render/Mesh.h"

namespace engine::shapes {

void AddBox(Mesh& m, Vec3 size);
void AddCylinder(Mesh& m, float radius, float height, int segments, MeshAxis axis);
void AddSphere(Mesh& m, float radius, int rings, int segments);
// `height` is the whole length, caps included (at least the diameter).
void AddCapsule(Mesh& m, float radius, float height, int rings, int segments, MeshAxis axis);
void AddWedge(Mesh& m, Vec3 size);
void AddPlane(Mesh& m, Vec2 size);

}  // namespace engine::shapes
