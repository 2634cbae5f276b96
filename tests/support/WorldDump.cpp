/*
 * Walks a world from its roots down and turns it into nested JSON, so that two worlds can be
 * compared with a plain equality check. Each object contributes its own values, then its
 * components, then its children by recursion. Roots, components, children and vertices are written
 * in their stored order, so the same content in another order gives an unequal dump.
 */
#include "tests/support/WorldDump.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace testsupport {

namespace {

// Reads n floats in a row from v, so the caller passes the first member of a vector or colour
// whose members lie next to each other.
nlohmann::json Vec(const float* v, int n) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < n; ++i) a.push_back(v[i]);
  return a;
}

// Field saves name meshes only by their asset name (empty for an inline one): the vertices
// are what a player sees.
nlohmann::json Geometry(const std::shared_ptr<engine::Mesh>& mesh) {
  // A missing mesh becomes null, which stays distinct from a mesh without vertices, an empty
  // array.
  if (!mesh) return nullptr;
  nlohmann::json out = nlohmann::json::array();
  for (const engine::MeshVertex& v : mesh->Vertices())
    out.push_back({Vec(&v.position.x, 3), Vec(&v.normal.x, 3), Vec(&v.color.r, 4), v.tint});
  return out;
}

nlohmann::json Dump(const engine::Object& o) {
  nlohmann::json j;
  j["name"] = o.Name();
  j["layer"] = o.Layer();
  j["active"] = o.ActiveSelf();
  const engine::Vec3 p = o.LocalPosition(), s = o.LocalScale();
  const engine::Quat q = o.LocalRotation();
  j["pose"] = {Vec(&p.x, 3), {q.w, q.x, q.y, q.z}, Vec(&s.x, 3)};
  for (const auto& c : o.Components()) {
    nlohmann::json fields;
    // The type's own field list drives this, so a field missing from that list does not show in
    // the dump.
    for (const engine::FieldInfo& f : c->Type().fields.fields) fields[f.name] = f.save(*c);
    if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get()))
      fields["(geometry)"] = Geometry(r->mesh);
    if (auto* r = dynamic_cast<const engine::SkinnedMeshRenderer*>(c.get())) {
      // The parentheses in this key and the next keep them apart from ordinary field names.
      fields["(geometry)"] = Geometry(r->mesh);
      for (const auto& bone : r->boneMeshes) fields["(bones)"].push_back(Geometry(bone));
    }
    j["components"].push_back(
        {{"type", c->Type().name}, {"enabled", c->Enabled()}, {"fields", std::move(fields)}});
  }
  // An object without children gets no such key at all, since the array comes into being with the
  // first push.
  for (const auto& child : o.Children()) j["children"].push_back(Dump(*child));
  return j;
}

}  // namespace

nlohmann::json DumpWorld(const engine::World& world) {
  nlohmann::json roots = nlohmann::json::array();
  for (const auto& r : world.Roots()) roots.push_back(Dump(*r));
  return roots;
}

}  // namespace testsupport
