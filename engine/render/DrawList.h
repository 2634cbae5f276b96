#pragma once
// What one frame draws, gathered from the world without touching GL: instances grouped by
// mesh and material (one instanced draw per group), the lights, the particles and the trails.
// Shared by every camera of the frame.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class World;
class Material;

struct DrawInstance {
  Mat4 model{1};
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};
};

struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  bool transparent = false;
  bool mirrored = false;  // the model matrices flip handedness (a negative scale)
  bool twoSided = false;  // drawn from both sides (flat strips)
  std::vector<DrawInstance> instances;
  size_t firstInstance = 0;  // into DrawList::AllInstances(), set by Finish()
};

struct DrawLight {
  Vec3 direction{0, -1, 0};  // the way the light travels
  Vec3 color{1, 1, 1};       // times intensity
};

class DrawList {
 public:
  DrawList();
  // Replaces the contents with what `world` shows now.
  void Collect(World& world);

  // Opaque batches first, then transparent ones.
  const std::vector<DrawBatch>& Batches() const { return batches_; }
  const std::vector<DrawLight>& Lights() const { return lights_; }
  // Every batch's instances back to back, in batch order.
  const std::vector<DrawInstance>& AllInstances() const { return all_; }
  size_t InstanceCount() const { return all_.size(); }

 private:
  struct Key {
    const Mesh* mesh;
    const Material* material;
    bool mirrored;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  void Add(const std::shared_ptr<Mesh>& mesh, const Material* material, const Mat4& model);
  void AddParticles(World& world);
  void AddTrails(World& world);
  void Finish();

  std::vector<DrawBatch> batches_;
  std::unordered_map<Key, size_t, KeyHash> index_;
  std::vector<DrawLight> lights_;
  std::vector<DrawInstance> all_;
  std::shared_ptr<Mesh> particleCube_;
  std::shared_ptr<Mesh> trailStrip_;  // rebuilt every frame
};

}  // namespace engine
