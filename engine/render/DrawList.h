#pragma once
// What one frame draws, gathered from the world without touching GL, then cut to what each
// camera sees. Collect() takes everything drawable once per frame: mesh instances with their
// world boxes, the lights, particles, blob shadows and trails. View() then keeps what lies in
// one camera's view and puts it in drawing order:
//   - solid batches (one instanced draw per mesh; the material colours travel with each
//     instance), nearest first, so that the depth test spares the pixels behind them;
//   - ground marks (trails) and blob shadows, blended over the ground;
//   - see-through batches and camera-facing puffs, farthest first.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

class World;
class Material;
class Camera;

struct DrawInstance {
  Mat4 model{1};
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};
};

enum class DrawLayer {
  Solid = 0,       // depth-tested and written, front to back
  GroundMark = 1,  // blended, depth-tested only, pulled towards the camera (trails)
  SeeThrough = 2,  // blended, depth-tested only, back to front
};

struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  DrawLayer layer = DrawLayer::Solid;
  bool mirrored = false;  // the model matrices flip handedness (a negative scale)
  bool twoSided = false;  // drawn from both sides (flat strips)
  std::vector<DrawInstance> instances;
  size_t firstInstance = 0;  // into DrawList::AllInstances(), set by View()
  bool Transparent() const { return layer != DrawLayer::Solid; }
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
  // Keeps what the camera sees on a view of that aspect (width / height), in drawing order.
  void View(const Camera& camera, float aspect);

  // Of the last View(): batches in drawing order (solid, ground marks, see-through).
  const std::vector<DrawBatch>& Batches() const { return batches_; }
  // Of the last View(): shadows on the ground, then puffs from the farthest.
  const std::vector<Sprite>& Shadows() const { return shadows_; }
  const std::vector<Sprite>& Puffs() const { return puffs_; }
  const std::vector<DrawLight>& Lights() const { return lights_; }
  // Every batch's instances back to back, in batch order.
  const std::vector<DrawInstance>& AllInstances() const { return all_; }
  size_t InstanceCount() const { return all_.size(); }
  // Everything collected, seen or not (for the culling checks).
  size_t CollectedCount() const { return items_.size(); }

 private:
  struct Item {
    std::shared_ptr<const Mesh> mesh;
    DrawInstance instance;
    Bounds bounds;  // world space
    DrawLayer layer = DrawLayer::Solid;
    bool mirrored = false;
    bool twoSided = false;
  };
  struct Puff {
    Vec3 position;
    float radius;
    float softness;
    Color color;
  };
  struct Key {
    const Mesh* mesh;
    DrawLayer layer;
    bool mirrored;
    bool twoSided;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  void Add(const std::shared_ptr<Mesh>& mesh, const Material* material, const Mat4& model);
  void AddItem(Item item);
  void AddParticles(World& world);
  void AddShadows(World& world);
  void AddTrails(World& world);
  void Batch(const Item& item);

  std::vector<Item> items_;
  std::vector<Puff> allPuffs_;
  std::vector<Sprite> allShadows_;
  std::vector<DrawLight> lights_;

  std::vector<DrawBatch> batches_;
  std::unordered_map<Key, size_t, KeyHash> index_;
  std::vector<std::pair<float, size_t>> order_;  // depth, item
  std::vector<DrawInstance> all_;
  std::vector<Sprite> shadows_, puffs_;

  std::shared_ptr<Mesh> particleCube_;
  std::shared_ptr<Mesh> trailStrip_;  // rebuilt every frame
};

}  // namespace engine
