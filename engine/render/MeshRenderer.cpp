/*
 * Carries a mesh's local bounds into the world through its object's transform, and lists the mesh
 * and material fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/render/WorldBounds.h"

namespace engine {

engine::Bounds MeshRenderer::Bounds() const {
  // A mesh without vertices is treated like no mesh.
  if (!mesh || mesh->Vertices().empty()) return engine::Bounds{Owner().Position(), Vec3(0)};
  return TransformBounds(mesh->Bounds(), Owner().LocalToWorld());
}

void MeshRenderer::Fields(FieldList<MeshRenderer>& f) {
  f.Add("mesh", &MeshRenderer::mesh);
  f.Add("material", &MeshRenderer::material);
}

DASHPILE_COMPONENT(MeshRenderer)

}  // namespace engine
