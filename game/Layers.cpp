#include "game/Layers.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game::layers {

int Index(const engine::World& world, std::string_view layer) {
  return world.LayerIndex(layer);
}

bool IsOn(const engine::Object* obj, std::string_view layer) {
  if (!obj) return false;
  // The object's own layer name first: most asks are answered by that one comparison.
  const engine::World& world = obj->GetWorld();
  const int own = obj->Layer();
  if (own < 0 || own >= engine::World::kLayerCount || world.LayerName(own) != layer) return false;
  return Index(world, layer) == own;
}

}  // namespace game::layers
