/*
 * Keeps the object tree, with local transforms as the stored truth and world values as a cache
 * filled on demand. Changing a local value or the parent empties the cache of the object and its
 * descendants and raises their pose versions. The next read climbs to the nearest ancestor that
 * still holds the value and fills in the rest on the way back. Drawing between steps relies on
 * those versions to tell whether a recorded step motion still applies.
 */
#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  ++world_->objectCount_;
}

Object::~Object() {
  // The slot is emptied rather than erased, since erasing would shift the list and spoil the
  // indexes other objects hold in movedSlot_.
  if (movedSlot_ >= 0) world_->moved_[size_t(movedSlot_)] = nullptr;
  if (steppedDraw_) world_->InterpolateSteps(*this, false);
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

// Looks at direct children only; among equal names the first in child order wins.
Object* Object::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Takes one name per round: "Body/WheelLF" looks for "Body", then for "WheelLF" below it. An empty
// path gives this object itself, and a missing name ends the walk with null.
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
      // Ownership leaves the list before the erase, which would otherwise destroy this object.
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
  // An object counts as its own descendant here, so this also refuses making it its own parent.
  // Either case would close a loop and the walks up the parents would not end.
  if (parent && parent->IsDescendantOf(this)) {
    LogLine("cannot move '", Path(), "' under its own descendant '", parent->Path(), "'");
    return;
  }
  // Read before the move, because afterwards these would be worked out from the new parent.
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
  ResetWorldCache();
  if (inWorld_) ++world_->hierarchyVersion_;
  if (keepWorldPose) {
    SetPositionAndRotation(pos, rot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
    // Divides the parent's scale out for each axis: world scale 2 under a parent of scale 4
    // becomes 0.5 locally. An axis where the parent has 0 takes the world scale unchanged,
    // avoiding the division. The cache is still stale from the reset above, so no further reset is
    // needed.
    localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z);
  }
  if (inWorld_) world_->RefreshActive(*this, parent ? parent->activeInHierarchy_ : true);
}

Mat4 Object::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

void Object::RefreshWorld() const {
  if (parent_) {
    const WorldPose& up = parent_->Cached();
    // As its own product rather than the matrix's last column, which rounds differently.
    worldPose_.position = Vec3(parent_->CachedMatrix() * Vec4(localPosition_, 1));
    worldPose_.rotation = up.rotation * localRotation_;
    worldPose_.lossyScale = up.lossyScale * localScale_;
  } else {
    worldPose_.position = localPosition_;
    worldPose_.rotation = localRotation_;
    worldPose_.lossyScale = localScale_;
  }
  worldParts_ |= kPosePart;
}

void Object::RefreshMatrix() const {
  worldMatrix_ = parent_ ? parent_->CachedMatrix() * LocalMatrix() : LocalMatrix();
  worldParts_ |= kMatrixPart;
}

void Object::RefreshInverse() const {
  worldInverse_ = glm::inverse(CachedMatrix());
  worldParts_ |= kInversePart;
}

// A clean object has clean ancestors (reading a pose refreshes the parent first), so below a
// stale object everything is stale already and the walk can stop there.
void Object::TransformChanged() {
  if (WorldStale()) return;
  ResetWorldCache();
}

void Object::ResetWorldCache() {
  worldParts_ = 0;
  ++poseVersion_;
  NoteMoved();
  // A stale child has only stale children below it (see TransformChanged), and each of them
  // counted its move when it went stale.
  for (auto& c : children_)
    if (!c->WorldStale()) c->ResetWorldCache();
}

void Object::NoteMoved() {
  if (watchers_ > 0 && movedSlot_ < 0 && inWorld_) {
    movedSlot_ = int(world_->moved_.size());
    world_->moved_.push_back(this);
  }
}

// A layer change reaches watchers through the same list as a move, but leaves the pose version and
// the cached pose alone.
void Object::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  NoteMoved();
}

// Goes through the parent's inverse matrix, so its scale counts too: under an unrotated parent at
// x 10 with scale 2, world x 14 becomes local x 2.
void Object::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1)) : p);
}

void Object::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->CachedInverseTurn() * q : q);
}

void Object::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

// Call it once the object has its new pose: any later change raises the version and so ends the
// motion.
void Object::SetStepMotion(Vec3 fromPosition, Quat fromRotation) {
  if (!motion_) motion_ = std::make_unique<StepMotion>();
  motion_->fromPosition = fromPosition;
  motion_->fromRotation = fromRotation;
  motion_->step = world_->StepCount() + 1;  // set during the step, holds once it is over
  (void)Cached();                           // clean, so that any later move changes the version
  motion_->version = poseVersion_;
}

bool Object::ValidMotion() const {
  return motion_ && motion_->step == world_->StepCount() && motion_->version == poseVersion_;
}

// Climbs from this object and stops at the first valid motion; at each level the object's own
// comes before its leader's. With a fraction of 0.25, a mover that went from x 0 to x 4 is drawn
// at x 1.
const Object* Object::StepMover(Vec3& drawnAt, Quat& drawnTurn) const {
  for (const Object* o = this; o; o = o->parent_) {
    const Object* mover = o->ValidMotion() ? o : nullptr;
    if (!mover && o->drawLeader_ && o->drawLeader_->ValidMotion()) mover = o->drawLeader_.Get();
    if (!mover) continue;
    const float f = world_->StepFraction();
    drawnAt = glm::mix(mover->motion_->fromPosition, mover->Position(), f);
    drawnTurn = glm::slerp(mover->motion_->fromRotation, mover->Rotation(), f);
    return mover;
  }
  return nullptr;
}

Mat4 Object::DrawMatrix() const {
  Vec3 at;
  Quat turn;
  const Object* o = StepMover(at, turn);
  if (!o) return LocalToWorld();
  // Moves the stepped pose of `o` (and all below it) to its pose drawn between the steps.
  const Vec3 now = o->Position();
  // Read from right to left: bring the mover's position to the origin, apply the turn between its
  // stepped and drawn rotations, then place it at the drawn position. Without a turn, a mover
  // stepped to x 4 and drawn at x 1 shifts a child from x 6 to x 3.
  const Mat4 shift = glm::translate(Mat4(1), at) *
                     glm::mat4_cast(turn * glm::inverse(o->Rotation())) *
                     glm::translate(Mat4(1), -now);
  return shift * LocalToWorld();
}

Vec3 Object::DrawPosition() const {
  Vec3 at;
  Quat turn;
  const Object* o = StepMover(at, turn);
  if (!o) return Position();
  return at + turn * glm::inverse(o->Rotation()) * (Position() - o->Position());
}

Quat Object::DrawRotation() const {
  Vec3 at;
  Quat turn;
  const Object* o = StepMover(at, turn);
  if (!o) return Rotation();
  return glm::normalize(turn * glm::inverse(o->Rotation()) * Rotation());
}

void Object::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - Position();
  // A target at the object's own position gives no direction, so the rotation stays; LookRotation
  // would reset it to identity.
  if (glm::length(dir) < 1e-9f) return;
  SetRotation(LookRotation(dir, up));
}

void Object::Rotate(Vec3 axis, float degrees, bool selfSpace) {
  Quat turn = AngleAxis(degrees, axis);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (selfSpace)
    SetLocalRotation(localRotation_ * turn);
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

// Owner, type and list entry are in place before the component awakes, so it can already be found
// through its object. The returned pointer stays good when the list grows, since the list holds
// pointers. On an object that is inactive or outside the world, nothing awakes here.
Component* Object::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
  c->owner_ = this;
  c->SetType(type);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (inWorld_ && activeInHierarchy_) world_->AwakeComponent(*raw);
  return raw;
}

}  // namespace engine
