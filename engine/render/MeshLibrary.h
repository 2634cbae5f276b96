#pragma once
// The geometry a world's scenes built from mesh descriptions, kept by description. Every load
// of a scene makes its meshes afresh (each a new asset with its own name), but a mesh whose
// description equals one built before takes the geometry built then instead of building it
// again, and with it the renderer's vertex buffer: a restart that reloads the same scene
// builds no geometry and uploads none. What a load did not ask for is let go when the next
// scene replaces it.
//
// A description is found by its value (a key, then a comparison), or, when it lies in a kept
// scene document (LoadContext::Document), by its address there: a reload of an unchanged
// file finds each description without looking at it. The key is a hash of the description's
// first nodes only: hashing every node of every description cost more than building most
// meshes, and the few that share their beginning are told apart by the comparison.
//
// A description none of the world's loads built is looked up in the geometry kept on disk
// beside the parsed scenes (MeshStore, in the scene cache's folder) before it is built; what
// is built is kept there, written as the scene that asked for it starts.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshStore.h"

namespace engine {

class MeshLibrary : public WorldSystem {
 public:
  explicit MeshLibrary(World& world) : world_(world) {}

  struct Found {
    std::shared_ptr<const MeshGeometry> geometry;  // null: none kept
    size_t hash;  // the description's key, for Keep when none was kept
  };
  // How many nodes of a description its key is made of, and the key: equal descriptions have
  // equal keys.
  static constexpr int kKeyNodes = 16;
  static size_t KeyOf(const Json& desc);
  // The geometry kept for a description equal to `desc`, or null. `document` is the one
  // `desc` lies in, or null.
  Found Find(const Json& desc, const std::shared_ptr<const Json>& document);
  // Keeps the geometry built from `desc`, whose key Find gave.
  void Keep(const Json& desc, size_t hash, const std::shared_ptr<const Json>& document,
            std::shared_ptr<const MeshGeometry> geometry);

  size_t Kept() const { return byValue_.size(); }
  uint64_t Reuses() const { return reuses_; }
  // Forgets every geometry: the next load builds each again.
  void Clear() {
    byAddress_.clear();
    byValue_.clear();
  }

  // What earlier starts built, kept on disk: opened on first use, in the folder the world's
  // parsed scenes are kept in (SceneFiles), with this build of the program.
  MeshStore& Store();

  // Drops what was not asked for since the last scene was replaced, and writes what was built
  // since to the store.
  void SceneUnloading() override;

 private:
  struct ByValue {
    std::shared_ptr<const Json> holder;  // what `desc` lies in: its document, or a copy of it
    const Json* desc;
    std::shared_ptr<const MeshGeometry> geometry;
    bool used = true;
  };
  struct ByAddress {
    std::shared_ptr<const Json> document;  // held, so the address keeps naming the same value
    ByValue* value;                        // used whenever this is, so it outlives this
    bool used = true;
  };
  std::unordered_multimap<size_t, ByValue> byValue_;  // by the description's key
  std::unordered_map<const Json*, ByAddress> byAddress_;
  uint64_t reuses_ = 0;
  World& world_;
  MeshStore store_;
};

}  // namespace engine
