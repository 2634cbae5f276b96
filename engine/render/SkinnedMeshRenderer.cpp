/*
 * Merges the boxes of a renderer's meshes, each placed by its own object, and registers the
 * component's fields by name.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <optional>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/render/WorldBounds.h"

namespace engine {

engine::Bounds SkinnedMeshRenderer::Bounds() const {
  // Stays unset until the first mesh with vertices, so that no default box at the origin gets
  // merged in.
  std::optional<engine::Bounds> out;
  auto add = [&out](const Mesh* m, const Object& at) {
    if (!m || m->Vertices().empty()) return;
    engine::Bounds b = TransformBounds(m->Bounds(), at.LocalToWorld());
    if (out) {
      out->Encapsulate(b);
    } else {
      out = b;
    }
  };
  add(mesh.get(), Owner());
  // The two lists are paired by index up to the end of the shorter one, and a bone that yields no
  // object is skipped.
  for (size_t i = 0; i < bones.size() && i < boneMeshes.size(); ++i)
    if (Object* bone = bones[i].Get()) add(boneMeshes[i].get(), *bone);
  return out ? *out : engine::Bounds{Owner().Position(), Vec3(0)};
}

void SkinnedMeshRenderer::Fields(FieldList<SkinnedMeshRenderer>& f) {
  f.Add("mesh", &SkinnedMeshRenderer::mesh);
  f.Add("bones", &SkinnedMeshRenderer::bones);
  f.Add("boneMeshes", &SkinnedMeshRenderer::boneMeshes);
  f.Add("material", &SkinnedMeshRenderer::material);
}

DASHPILE_COMPONENT(SkinnedMeshRenderer)

}  // namespace engine
