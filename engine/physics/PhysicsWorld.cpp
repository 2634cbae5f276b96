/*
 * Keeps a scene's gravity, contact offset and layer matrix, and passes stepping, syncing, ray
 * casts and counts on to the backend. Setters store a value here and, where bodies must react,
 * wake them or raise a flag in the backend. Ray casts leave their hits in the backend's shared
 * list, which is turned into results before the next cast clears it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  for (auto& row : layerRows_) row = kAllLayers;
  backend_ = std::make_unique<Backend>(*this);
}

// Defaulted here because the unique_ptr needs the full Backend type to delete it, and the public
// header only declares it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 g) {
  if (g == gravity_) return;
  gravity_ = g;
  // Bodies resting asleep would not notice otherwise.
  backend_->bodies.ForEach([](BodyRecord& b) {
    if (b.Dynamic()) b.body->activate(true);
  });
}

void PhysicsWorld::SetDefaultContactOffset(float offset) {
  // Written as a negated comparison so that NaN is refused along with zero and negatives.
  if (!(offset > 0)) {
    LogLine("physics: contact offset must be above 0, not ", offset, "; kept ", contactOffset_);
    return;
  }
  contactOffset_ = offset;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= World::kLayerCount || b < 0 || b >= World::kLayerCount) {
    LogLine("physics: no layer ", a < 0 || a >= World::kLayerCount ? a : b, " (layers are 0..31)");
    return;
  }
  // The matrix stays symmetric: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5 change
  // together, so a query need read only one row.
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  const uint32_t rowA = collide ? layerRows_[a] | bitB : layerRows_[a] & ~bitB;
  const uint32_t rowB = collide ? layerRows_[b] | bitA : layerRows_[b] & ~bitA;
  if (rowA == layerRows_[a] && rowB == layerRows_[b]) return;
  layerRows_[a] = rowA;
  layerRows_[b] = rowB;
  backend_->refilterAll = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= World::kLayerCount || b < 0 || b >= World::kLayerCount) return false;
  return (layerRows_[a] >> b) & 1u;
}

void PhysicsWorld::SetLayerCollision(std::string_view a, std::string_view b, bool collide) {
  const int la = world_.LayerIndex(a), lb = world_.LayerIndex(b);
  if (la < 0 || lb < 0) {
    LogLine("physics: no layer named '", la < 0 ? a : b, "'");
    return;
  }
  SetLayerCollision(la, lb, collide);
}

bool PhysicsWorld::LayersCollide(std::string_view a, std::string_view b) const {
  // An unknown name gives a negative index, which the overload by number answers with false.
  return LayersCollide(world_.LayerIndex(a), world_.LayerIndex(b));
}

void PhysicsWorld::FixedStep(float step) {
  Backend& be = *backend_;
  be.SyncStep();
  be.DropJointsWithoutStrength();
  be.ApplyJointForces(step);
  be.Integrate(step);
  // With 0 substeps Bullet simulates exactly this step once, instead of saving up time and
  // interpolating.
  be.world->stepSimulation(step, 0, step);
  be.SweepCompounds();
  be.WritePoses();
  be.aabbsStale = true;
  be.BreakJoints(step);
  be.CollectAndDeliver();
}

// Settings belong to a scene: the next one starts from the defaults (and its own section).
void PhysicsWorld::SceneUnloading() {
  backend_->touching.clear();
  backend_->touchingTrigger.clear();
  // These repeat the header's initial values; change both together.
  gravity_ = Vec3(0, -9.81f, 0);
  contactOffset_ = 0.01f;
  for (auto& row : layerRows_) row = kAllLayers;
  backend_->refilterAll = true;
}

void PhysicsWorld::SyncTransforms() {
  backend_->SyncAll();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  Backend& be = *backend_;
  // Hits store fractions of this reach, so ToHit needs the same value: 0.2 of a reach of 50 is a
  // distance of 10. A zero direction leaves the list empty, so ToHit never divides by its length.
  const float reach = be.Cast(origin, dir, maxDistance, layerMask, hitTriggers, false);
  if (be.rayHits.empty()) return std::nullopt;
  return be.ToHit(be.rayHits.front(), origin, dir, reach);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 dir, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
  Backend& be = *backend_;
  const float reach = be.Cast(origin, dir, maxDistance, layerMask, hitTriggers, true);
  std::vector<RaycastHit> out;
  out.reserve(be.rayHits.size());
  for (const RayHitRecord& h : be.rayHits) out.push_back(be.ToHit(h, origin, dir, reach));
  return out;
}

size_t PhysicsWorld::BodyCount() const {
  size_t n = 0;
  backend_->bodies.ForEach([&](BodyRecord& b) { n += b.inWorld; });
  return n;
}

size_t PhysicsWorld::ColliderCount() const {
  return backend_->colliders.Size();
}

size_t PhysicsWorld::ActiveBodyCount() const {
  size_t n = 0;
  backend_->bodies.ForEach([&](BodyRecord& b) { n += b.Dynamic() && b.body->isActive(); });
  return n;
}

}  // namespace engine
