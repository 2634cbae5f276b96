#pragma once
// The shape builders behind Mesh: each appends the triangles of an outward-facing shape centred
// on the origin.
#include "engine/render/Mesh.h"

namespace engine::shapes {

void AddBox(MeshFaces& m, Vec3 size);
void AddCylinder(MeshFaces& m, float radius, float height, int segments, MeshAxis axis);
void AddSphere(MeshFaces& m, float radius, int rings, int segments);
// `height` is the whole length, caps included (at least the diameter).
void AddCapsule(MeshFaces& m, float radius, float height, int rings, int segments, MeshAxis axis);
void AddWedge(MeshFaces& m, Vec3 size);
void AddPlane(MeshFaces& m, Vec2 size);

}  // namespace engine::shapes
