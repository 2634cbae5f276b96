#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  ++world_->objectCount_;
}

Object::~Object() {
  components_.clear();
  children_.clear();
  --world_->objectCount_;
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (inWorld_) world_->RefreshActive(*this, parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Object* Object::FindPath(std::string_view path) const {
  const Object* o = this;
  while (o && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    o = o->FindChild(head);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(o);
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool Object::IsDescendantOf(const Object* other) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

std::unique_ptr<Object> Object::Detach() {
  if (!parent_) return world_->TakeRoot(this);
  auto& list = parent_->children_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<Object> self = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  return nullptr;
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && parent->IsDescendantOf(this)) {
    LogLine("cannot move '", Path(), "' under its own descendant '", parent->Path(), "'");
    return;
  }
  Vec3 pos = Position();
  Quat rot = Rotation();
  Vec3 scale = LossyScale();
  std::unique_ptr<Object> self = Detach();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    world_->AddRoot(std::move(self));
  }
  if (keepWorldPose) {
    SetPositionAndRotation(pos, rot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z);
  }
  if (inWorld_) world_->RefreshActive(*this, parent ? parent->activeInHierarchy_ : true);
}

Mat4 Object::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Object::LocalToWorld() const {
  return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::Position() const {
  return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}

void Object::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1)) : p;
}

Quat Object::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Object::SetRotation(Quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Object::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Object::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Object::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - Position();
  if (glm::length(dir) < 1e-9f) return;
  SetRotation(LookRotation(dir, up));
}

void Object::Rotate(Vec3 axis, float degrees, bool selfSpace) {
  Quat turn = AngleAxis(degrees, axis);
  if (selfSpace)
    localRotation_ = glm::normalize(localRotation_ * turn);
  else
    SetRotation(turn * Rotation());
}

Vec3 Object::TransformPoint(Vec3 local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1));
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  return Vec3(WorldToLocal() * Vec4(world, 1));
}

Component* Object::AddComponent(const ComponentType& type) {
  return Attach(type.create(), type);
}

Component* Object::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
  c->owner_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (inWorld_ && activeInHierarchy_) world_->AwakeComponent(*raw);
  return raw;
}

}  // namespace engine
