#include "engine/render/DrawList.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

size_t DrawList::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ size_t(k.mirrored);
}

DrawList::DrawList() : particleCube_(Mesh::Box(Vec3(1))), trailStrip_(std::make_shared<Mesh>()) {}

void DrawList::Collect(World& world) {
  batches_.clear();
  index_.clear();
  lights_.clear();
  for (MeshRenderer* r : world.FindAll<MeshRenderer>())
    if (r->Enabled()) Add(r->mesh, r->material.get(), r->Owner().DrawMatrix());
  for (SkinnedMeshRenderer* r : world.FindAll<SkinnedMeshRenderer>()) {
    if (!r->Enabled()) continue;
    Add(r->mesh, r->material.get(), r->Owner().DrawMatrix());
    for (size_t i = 0; i < r->bones.size() && i < r->boneMeshes.size(); ++i)
      if (Object* bone = r->bones[i].Get())
        Add(r->boneMeshes[i], r->material.get(), bone->DrawMatrix());
  }
  for (Light* l : world.FindAll<Light>())
    if (l->Enabled()) lights_.push_back({l->Direction(), Vec3(l->color) * l->intensity});
  AddParticles(world);
  AddTrails(world);
  Finish();
}

void DrawList::Add(const std::shared_ptr<Mesh>& mesh, const Material* material, const Mat4& model) {
  if (!mesh || mesh->Vertices().empty()) return;
  bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  Key key{mesh.get(), material, mirrored};
  auto [it, isNew] = index_.try_emplace(key, batches_.size());
  if (isNew) {
    DrawBatch b;
    b.mesh = mesh;
    b.mirrored = mirrored;
    b.transparent = material && material->Transparent();
    batches_.push_back(std::move(b));
  }
  DrawInstance inst;
  inst.model = model;
  if (material) {
    inst.color = material->color;
    inst.emission = material->emission;
  }
  batches_[it->second].instances.push_back(inst);
}

void DrawList::AddParticles(World& world) {
  DrawBatch solid, faded;
  solid.mesh = faded.mesh = particleCube_;
  faded.transparent = true;
  for (ParticleSystem* ps : world.FindAll<ParticleSystem>()) {
    if (!ps->Enabled() || ps->ParticleCount() == 0) continue;
    Mat4 toWorld = ps->SimulationToWorld();
    for (const Particle& p : ps->Particles()) {
      float t = Clamp01(p.age / p.lifetime);
      float size = p.size * Lerp(1.0f, ps->endSizeFactor, t);
      DrawInstance inst;
      Vec3 at = Vec3(toWorld * Vec4(p.position, 1));
      inst.model = glm::scale(glm::translate(Mat4(1), at), Vec3(size));
      inst.color = p.color;
      inst.color.a *= Lerp(1.0f, ps->endAlpha, t);
      (inst.color.a < 0.999f ? faded : solid).instances.push_back(inst);
    }
  }
  if (!solid.instances.empty()) batches_.push_back(std::move(solid));
  if (!faded.instances.empty()) batches_.push_back(std::move(faded));
}

void DrawList::AddTrails(World& world) {
  trailStrip_->Clear();
  std::vector<Vec3> pos;
  std::vector<Color> col;
  for (TrailRenderer* t : world.FindAll<TrailRenderer>()) {
    if (!t->Enabled()) continue;
    t->BuildStrip(pos, col);
    for (size_t i = 0; i + 3 < pos.size(); i += 2) {
      // Each segment is two triangles between consecutive edge pairs, each with the colour
      // of its older end so that the strip fades from the head to the tail.
      trailStrip_->AddTriangle(pos[i], pos[i + 1], pos[i + 3], col[i], 0);
      trailStrip_->AddTriangle(pos[i], pos[i + 3], pos[i + 2], col[i], 0);
    }
  }
  if (trailStrip_->Vertices().empty()) return;
  DrawBatch b;
  b.mesh = trailStrip_;
  b.transparent = true;
  b.twoSided = true;
  b.instances.push_back(DrawInstance{});
  batches_.push_back(std::move(b));
}

void DrawList::Finish() {
  std::stable_partition(batches_.begin(), batches_.end(),
                        [](const DrawBatch& b) { return !b.transparent; });
  all_.clear();
  for (auto& b : batches_) {
    b.firstInstance = all_.size();
    all_.insert(all_.end(), b.instances.begin(), b.instances.end());
  }
}

}  // namespace engine
