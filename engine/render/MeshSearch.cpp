/*
 * Searches an object and its descendants, each object before its children. FirstMeshRenderer may
 * return a renderer whose mesh is null, while FirstMesh passes over such renderers and also looks
 * at skinned ones.
 */
#include "engine/render/MeshSearch.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

MeshRenderer* FirstMeshRenderer(const Object& obj) {
  return obj.GetComponentInChildren<MeshRenderer>(true);
}

std::shared_ptr<Mesh> FirstMesh(const Object& obj) {
  auto* plain = obj.GetComponent<MeshRenderer>();
  if (plain && plain->mesh) return plain->mesh;
  auto* skinned = obj.GetComponent<SkinnedMeshRenderer>();
  if (skinned && skinned->mesh) return skinned->mesh;
  for (auto& child : obj.Children())
    if (auto m = FirstMesh(*child)) return m;
  return nullptr;
}

}  // namespace engine
