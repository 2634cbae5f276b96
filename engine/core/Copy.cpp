// Copying object trees (World::Instantiate).
#include <unordered_map>

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"

namespace engine {

// Redirects references during a copy: a pointer into the copied tree becomes its counterpart in
// the new one, while a pointer to something outside, or null, comes back unchanged.
struct World::TreeCopy : CopyMap {
  Object* Map(Object* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* Map(Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
  // The maps have no defined order, so this list is what fixes the order in which fields are
  // copied.
  std::vector<std::pair<const Component*, Component*>> pairs;  // in copy order
};

// Builds the objects and default-made components of the copy, parents before children, and records
// each pair in `map`. Field values are left to CopyDetached. Flags such as awoken_ and started_
// are not taken over, so the new components begin their life afresh.
std::unique_ptr<Object> World::CloneTree(const Object& original, TreeCopy& map) {
  auto copy = std::make_unique<Object>(*this, original.name_);
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->localPosition_ = original.localPosition_;
  copy->localRotation_ = original.localRotation_;
  copy->localScale_ = original.localScale_;
  map.objects[&original] = copy.get();
  for (auto& c : original.components_) {
    if (c->destroyed_) continue;
    auto fresh = c->Type().create();
    fresh->owner_ = copy.get();
    fresh->SetType(c->Type());
    fresh->enabled_ = c->enabled_;
    map.components[c.get()] = fresh.get();
    map.pairs.emplace_back(c.get(), fresh.get());
    copy->components_.push_back(std::move(fresh));
  }
  for (auto& child : original.children_) {
    auto childCopy = CloneTree(*child, map);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

std::unique_ptr<Object> World::CopyDetached(const Object& original) {
  TreeCopy map;
  auto copy = CloneTree(original, map);
  // Fields are copied once every copy exists, so references can be re-pointed.
  for (auto& [src, dst] : map.pairs)
    for (auto& f : src->Type().fields.fields) f.copy(*src, *dst, map);
  return copy;
}

Object* World::Attach(std::unique_ptr<Object> obj, Object* parent) {
  // Taken before the move, after which obj is empty.
  Object* raw = obj.get();
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    AddRoot(std::move(obj));
  return raw;
}

Object* World::Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  Object* copy = Attach(CopyDetached(original), parent);
  // Placed before JoinWorld, so whatever that triggers sees the copy under its parent and in its
  // final position.
  copy->SetPositionAndRotation(position, rotation);
  JoinWorld(*copy);
  return copy;
}

Object* World::Instantiate(const Object& original, Object* parent, bool keepLocal) {
  // Without keepLocal the copy stays where the original is in the world. With it, the local values
  // are kept: local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) ends up at (11, 0,
  // 0).
  if (!keepLocal) return Instantiate(original, original.Position(), original.Rotation(), parent);
  Object* copy = Attach(CopyDetached(original), parent);
  JoinWorld(*copy);
  return copy;
}

}  // namespace engine
