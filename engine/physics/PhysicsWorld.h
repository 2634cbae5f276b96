#pragma once
// The physics of one world, on Bullet: gravity, the layer collision matrix, the fixed step and
// the queries. Reach it with world.GetSystem<PhysicsWorld>().
//
// Each fixed step, after every component's FixedUpdate: the scene's changes reach Bullet
// (new and removed bodies and colliders, moved objects, changed fields); our damping, gravity
// and the forces added since the last step act on the velocities; Bullet simulates one step;
// objects take their bodies' poses; joints over their break limits break; then contact and
// trigger callbacks are delivered, never from inside Bullet. Objects that a callback creates,
// deactivates or destroys join or leave the simulation safely.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Layer 2, "Ignore Raycast", is left out of ray casts unless a mask names it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& GetWorld() const { return world_; }

  // --- settings ---
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  // Distance at which two colliders start to make contact (world units, global to the scene).
  float DefaultContactOffset() const { return contactOffset_; }
  void SetDefaultContactOffset(float offset);

  // --- the layer matrix (every pair collides until told otherwise) ---
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  // By layer name; an unknown name is logged and ignored (false for the query).
  void SetLayerCollision(std::string_view a, std::string_view b, bool collide);
  bool LayersCollide(std::string_view a, std::string_view b) const;
  uint32_t LayerMask(int layer) const { return layerRows_[layer & 31]; }

  // --- queries (they see the scene as it is now: transforms, layers, parents and activation
  // changed by scripts, bodies and colliders added or removed; a query brings over only what
  // changed since the last sync, and nothing when nothing did. Edited fields of colliders and
  // bodies, such as a box's size or a mass, are taken at the next step or SyncTransforms()) ---
  // Nearest hit along `dir` (need not be unit length). A ray does not hit a collider it starts
  // inside. Trigger colliders are hit when `hitTriggers`.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 dir,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kDefaultRaycastLayers,
                                    bool hitTriggers = true);
  // Every collider along the ray, each once (its nearest hit), sorted by distance.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 dir,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     bool hitTriggers = true);

  // Brings the simulation up to date with the whole scene now, edited fields included (the
  // step does it itself; tests and tools may call it to inspect the state).
  void SyncTransforms();

  // --- counts, for tests and benchmarks ---
  size_t BodyCount() const;        // rigid bodies in the simulation
  size_t ColliderCount() const;    // colliders in the simulation
  size_t ActiveBodyCount() const;  // dynamic bodies not asleep

  // --- WorldSystem ---
  void FixedStep(float step) override;
  void SceneUnloading() override;

  // The Bullet side; defined and used only inside engine/physics.
  struct Backend;
  Backend& GetBackend() { return *backend_; }

 private:
  World& world_;
  Vec3 gravity_{0, -9.81f, 0};
  float contactOffset_ = 0.01f;
  uint32_t layerRows_[World::kLayerCount];
  std::unique_ptr<Backend> backend_;
};

// Many rays cast at one moment into one box of the world, for a caller that casts a fan of
// them there (the autopilot's look down the road). The colliders whose bounds reach into the
// box are found once, and each ray is tested against those alone instead of walking the whole
// world. The answers are those Raycast and RaycastAll give at the moment the batch is made:
// the same hits, distances, normals and order; the batch does not see changes made to the
// scene after that. A ray that leaves the box is cast into the whole world.
class RaycastBatch {
 public:
  RaycastBatch(PhysicsWorld& physics, Vec3 boxMin, Vec3 boxMax,
               uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
  ~RaycastBatch();
  RaycastBatch(const RaycastBatch&) = delete;
  RaycastBatch& operator=(const RaycastBatch&) = delete;

  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 dir, float maxDistance);
  // Every collider along the ray, as RaycastAll; the list lasts until the next cast.
  const std::vector<RaycastHit>& RaycastAll(Vec3 origin, Vec3 dir, float maxDistance);
  // Colliders that reach into the box (on the batch's layers), for tests and benchmarks.
  size_t CandidateCount() const;

 private:
  struct Candidate;
  struct Part;
  float Cast(Vec3 origin, Vec3 dir, float maxDistance, bool all);

  PhysicsWorld& physics_;
  Vec3 boxMin_, boxMax_;
  uint32_t layerMask_;
  bool hitTriggers_;
  std::vector<Candidate> candidates_;
  std::vector<Part> parts_;
  std::vector<RaycastHit> hits_;
};

}  // namespace engine
