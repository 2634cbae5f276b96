/*
 * Start hands a separately drawn material to up to three renderer lookups, and Draw picks from the
 * list with equal standing for repeated entries.
 */
#include "course/RandomMaterial.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

// Needs a non-empty list; Start checks that before the first call.
std::shared_ptr<engine::Material> RandomMaterial::Draw() {
  return materials[GetRandom().Range(0, static_cast<int>(materials.size()))];
}

void RandomMaterial::Start() {
  if (materials.empty()) return;  // nothing to choose from: the object keeps its look
  engine::Object& self = Owner();
  if (auto* mesh = self.GetComponent<engine::MeshRenderer>()) mesh->material = Draw();
  if (auto* skinned = self.GetComponent<engine::SkinnedMeshRenderer>()) skinned->material = Draw();
  // This search may return the object's own skinned renderer again, in which case the later draw
  // replaces the earlier.
  if (auto* below = self.GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
    below->material = Draw();
}

void RandomMaterial::Fields(engine::FieldList<RandomMaterial>& f) {
  f.Add("materials", &RandomMaterial::materials);
}

DASHPILE_COMPONENT(RandomMaterial)

}  // namespace game
