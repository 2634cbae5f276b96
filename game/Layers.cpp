/*
 * Looks a layer's index up by name on every call, so a layer the scene lacks gives false, not a
 * match.
 */
#include "game/Layers.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game::layers {

int Index(const engine::World& world, std::string_view layer) {
  return world.LayerIndex(layer);
}

bool IsOn(const engine::Object* obj, std::string_view layer) {
  if (!obj) return false;
  const int index = Index(obj->GetWorld(), layer);
  return index >= 0 && obj->Layer() == index;
}

}  // namespace game::layers
