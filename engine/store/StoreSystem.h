#pragma once
// The world's save store. The app opens the player's store file into it before the scene
// loads; a world nobody gave a file to keeps its progress in memory.
#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace engine {

class StoreSystem : public WorldSystem {
 public:
  explicit StoreSystem(World&) : store(Store::InMemory()) {}
  Store store;
};

inline Store& StoreOf(World& world) {
  return world.GetSystem<StoreSystem>().store;
}

}  // namespace engine
