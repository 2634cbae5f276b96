/*
 * Turns the world's drawable components into items once, then culls and sorts them for one camera
 * at a time. Collect fills items_, allPuffs_, allShadows_ and lights_; View reads these without
 * changing them, so one Collect can serve several cameras, each View replacing the results of the
 * one before. Items in view pass through order_ to Batch, which groups them by mesh and draw
 * state, and the groups are then laid end to end in all_. Shadows and puffs bypass batching and
 * come out as sprites.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldBounds.h"

namespace engine {

size_t DrawList::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  // The layer (0 to 2) takes the two low bits and the flags the next two, so a mirrored
  // see-through key gives 2 + 4 = 6.
  size_t flags = size_t(k.layer) | (size_t(k.mirrored) << 2) | (size_t(k.twoSided) << 3);
  return h ^ (flags + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

DrawList::DrawList() : particleCube_(Mesh::Box(Vec3(1))), trailStrip_(std::make_shared<Mesh>()) {}

void DrawList::Collect(World& world) {
  items_.clear();
  allPuffs_.clear();
  allShadows_.clear();
  lights_.clear();
  for (MeshRenderer* r : world.FindAll<MeshRenderer>())
    if (r->Enabled()) Add(r->mesh, r->material.get(), r->Owner().DrawMatrix());
  for (SkinnedMeshRenderer* r : world.FindAll<SkinnedMeshRenderer>()) {
    if (!r->Enabled()) continue;
    Add(r->mesh, r->material.get(), r->Owner().DrawMatrix());
    // Bones and meshes pair up by index and the shorter list ends the loop; a bone whose object is
    // gone is skipped.
    for (size_t i = 0; i < r->bones.size() && i < r->boneMeshes.size(); ++i)
      if (Object* bone = r->bones[i].Get())
        Add(r->boneMeshes[i], r->material.get(), bone->DrawMatrix());
  }
  // The lights must be gathered before AddShadows, which reads the first of them for its
  // direction.
  for (Light* l : world.FindAll<Light>())
    if (l->Enabled()) lights_.push_back({l->Direction(), Vec3(l->color) * l->intensity});
  AddParticles(world);
  AddShadows(world);
  AddTrails(world);
}

// Without a material the instance keeps its default white colour and counts as solid. A missing or
// empty mesh adds nothing.
void DrawList::Add(const std::shared_ptr<Mesh>& mesh, const Material* material, const Mat4& model) {
  if (!mesh || mesh->Vertices().empty()) return;
  Item item;
  item.mesh = mesh;
  item.instance.model = model;
  if (material) {
    item.instance.color = material->color;
    item.instance.emission = material->emission;
  }
  item.layer = material && material->Transparent() ? DrawLayer::SeeThrough : DrawLayer::Solid;
  item.bounds = TransformBounds(mesh->Bounds(), model);
  // An odd number of negative scale axes flips the winding: (-1, 1, 1) has determinant -1 and is
  // mirrored, (-1, -1, 1) has +1 and is not.
  item.mirrored = glm::determinant(glm::mat3(model)) < 0;
  AddItem(std::move(item));
}

void DrawList::AddItem(Item item) {
  items_.push_back(std::move(item));
}

void DrawList::AddParticles(World& world) {
  for (ParticleSystem* ps : world.FindAll<ParticleSystem>()) {
    if (!ps->Enabled() || ps->ParticleCount() == 0) continue;
    Mat4 toWorld = ps->SimulationToWorld();
    const bool puffs = ps->renderMode == ParticleRender::Billboard;
    for (const Particle& p : ps->Particles()) {
      // Age as a fraction of lifetime drives both fades: at age 1 of 4, t is 0.25, so an end size
      // factor of 0 leaves 75% of the size.
      float t = Clamp01(p.age / p.lifetime);
      float size = p.size * Lerp(1.0f, ps->endSizeFactor, t);
      Color color = p.color;
      color.a *= Lerp(1.0f, ps->endAlpha, t);
      Vec3 at = Vec3(toWorld * Vec4(p.position, 1));
      if (puffs) {
        if (color.a > 0 && size > 0) allPuffs_.push_back({at, size * 0.5f, ps->softness, color});
        continue;
      }
      // Cubes share one mesh, so those in the same layer end up in a single instanced batch.
      Item item;
      item.mesh = particleCube_;
      item.instance.model = glm::scale(glm::translate(Mat4(1), at), Vec3(size));
      item.instance.color = color;
      item.bounds = Bounds{at, Vec3(size)};
      item.layer = color.a < 0.999f ? DrawLayer::SeeThrough : DrawLayer::Solid;
      AddItem(std::move(item));
    }
  }
}

void DrawList::AddShadows(World& world) {
  // Shadows fall along the first light; with none they fall straight down.
  const Vec3 light = lights_.empty() ? Vec3(0, -1, 0) : lights_.front().direction;
  Sprite spot;
  for (BlobShadow* s : world.FindAll<BlobShadow>())
    if (s->Enabled() && s->Spot(light, spot)) allShadows_.push_back(spot);
}

void DrawList::AddTrails(World& world) {
  // The strip mesh is refilled in place, and trails from every enabled renderer go into it, to be
  // drawn as one item.
  trailStrip_->Clear();
  std::vector<Vec3> pos;
  std::vector<Color> col;
  for (TrailRenderer* t : world.FindAll<TrailRenderer>()) {
    if (!t->Enabled()) continue;
    t->BuildStrip(pos, col);
    const auto& points = t->Points();
    // Each trail point owns two neighbouring positions, so i / 2 is the segment's older point and
    // i / 2 + 1 its newer one. Three points give six positions and segments at i = 0 and 2; the
    // bound keeps i + 3 inside the array.
    for (size_t i = 0; i + 3 < pos.size(); i += 2) {
      if (points[i / 2 + 1].newStrip) continue;  // a gap between two skids
      // Each segment is two triangles between consecutive edge pairs, each with the colour
      // of its older end so that the strip fades from the head to the tail.
      trailStrip_->AddTriangle(pos[i], pos[i + 1], pos[i + 3], col[i], 0);
      trailStrip_->AddTriangle(pos[i], pos[i + 3], pos[i + 2], col[i], 0);
    }
  }
  if (trailStrip_->Vertices().empty()) return;
  Item item;
  item.mesh = trailStrip_;
  item.layer = DrawLayer::GroundMark;
  item.twoSided = true;
  item.bounds = trailStrip_->Bounds();
  AddItem(std::move(item));
}

// Call order decides everything here: a batch takes its place when its first item arrives, and
// later items with the same key join it there.
void DrawList::Batch(const Item& item) {
  Key key{item.mesh.get(), item.layer, item.mirrored, item.twoSided};
  // The index stored for a new key is the size before the push, which is exactly where the batch
  // lands.
  auto [it, isNew] = index_.try_emplace(key, batches_.size());
  if (isNew) {
    DrawBatch b;
    b.mesh = item.mesh;
    b.layer = item.layer;
    b.mirrored = item.mirrored;
    b.twoSided = item.twoSided;
    batches_.push_back(std::move(b));
  }
  batches_[it->second].instances.push_back(item.instance);
}

void DrawList::View(const Camera& camera, float aspect) {
  const Frustum frustum(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
  const Vec3 eye = camera.Owner().Position();
  const Vec3 forward = camera.Owner().Forward();
  batches_.clear();
  index_.clear();
  order_.clear();
  // Solid items are sorted by their nearest point, the others by their centre.
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (!frustum.Intersects(item.bounds)) continue;
    const Vec3 e = item.bounds.Extents();
    // For a solid box the half-size along the view direction is taken off: a centre 10 ahead with
    // a half-depth of 2 sorts at 8. Absolute values make this hold whichever way the camera faces.
    float depth = glm::dot(item.bounds.center - eye, forward);
    if (item.layer == DrawLayer::Solid)
      depth -= e.x * std::abs(forward.x) + e.y * std::abs(forward.y) + e.z * std::abs(forward.z);
    order_.emplace_back(depth, i);
  }
  // A stable sort keeps items of equal depth in collection order, so their order does not flicker
  // between frames.
  std::stable_sort(order_.begin(), order_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Nearest first: each solid batch comes in the order of its nearest instance, and its
  // instances nearest first too. Then the ground marks, then the see-through ones farthest
  // first.
  for (const auto& [depth, i] : order_)
    if (items_[i].layer == DrawLayer::Solid) Batch(items_[i]);
  for (const auto& [depth, i] : order_)
    if (items_[i].layer == DrawLayer::GroundMark) Batch(items_[i]);
  // Walking the ascending order backwards gives farthest first without a second sort.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it)
    if (items_[it->second].layer == DrawLayer::SeeThrough) Batch(items_[it->second]);
  // Offsets can be set once every batch is complete: batches of 3 and 2 instances start at 0 and
  // 3.
  all_.clear();
  for (auto& b : batches_) {
    b.firstInstance = all_.size();
    all_.insert(all_.end(), b.instances.begin(), b.instances.end());
  }

  shadows_.clear();
  for (const Sprite& s : allShadows_) {
    // The spot is tested as a sphere as wide as its longer half axis, so half axes of 1 and 2 give
    // a radius of 2.
    float reach = std::max(glm::length(Vec3(s.axisU)), glm::length(Vec3(s.axisV)));
    if (frustum.Intersects(Vec3(s.center), reach)) shadows_.push_back(s);
  }
  // Puffs face the camera: their quads lie along the screen's right and up.
  const Vec3 right = camera.Owner().Right(), up = camera.Owner().Up();
  // The pointers stay valid because allPuffs_ does not change during View.
  std::vector<std::pair<float, const Puff*>> puffOrder;
  for (const Puff& p : allPuffs_)
    if (frustum.Intersects(p.position, p.radius))
      puffOrder.emplace_back(glm::dot(p.position - eye, forward), &p);
  std::stable_sort(puffOrder.begin(), puffOrder.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  puffs_.clear();
  for (const auto& [depth, p] : puffOrder) {
    Sprite s;
    s.center = Vec4(p->position, Clamp01(p->softness));
    s.axisU = Vec4(right * p->radius, 0);
    s.axisV = Vec4(up * p->radius, 0);
    s.color = p->color;
    puffs_.push_back(s);
  }
}

}  // namespace engine
