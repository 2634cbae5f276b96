#pragma once
// A scene object: name, layer, own active flag, transform, components, ordered children.
// Objects are made and destroyed through the World; an object owns its children and its
// components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class World;

class Object : public Tracked {
 public:
  Object(World& world, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& GetWorld() const { return *world_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // Path of names from the scene's roots: "Car/Body/WheelLF".
  std::string Path() const;

  // --- activation ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool MarkedForDestroy() const { return destroyMarked_; }

  // --- hierarchy ---
  Object* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t i) const { return children_[i].get(); }
  Object* FindChild(std::string_view name) const;
  // "A/B/C" below this object.
  Object* FindPath(std::string_view path) const;
  Object* Root();
  bool IsDescendantOf(const Object* other) const;
  // Moves this object under `parent` (nullptr: a scene root). With keepWorldPose the world
  // position, rotation and (as far as possible) scale stay; otherwise the local ones do.
  void SetParent(Object* parent, bool keepWorldPose = true);

  // --- transform: local ---
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    TransformChanged();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    TransformChanged();
  }
  Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = FromEuler(degrees);
    TransformChanged();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    TransformChanged();
  }
  Mat4 LocalMatrix() const;

  // --- transform: world ---
  // World values are cached and worked out again only after this object's or an ancestor's
  // local transform (or parent) changed, each when first asked for: position, rotation and
  // scale together, the matrix and its inverse on their own (moving bodies about needs no
  // matrix of theirs; only those above them).
  Vec3 Position() const { return Cached().position; }
  void SetPosition(Vec3 p);
  Quat Rotation() const { return Cached().rotation; }
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);
  // World scale as far as a rotated, scaled hierarchy allows one (product of local scales).
  Vec3 LossyScale() const { return Cached().lossyScale; }
  Mat4 LocalToWorld() const { return CachedMatrix(); }
  Mat4 WorldToLocal() const { return CachedInverse(); }
  // Goes up by one whenever the world pose (or scale) of this object may have changed: its
  // own transform, an ancestor's, its parent. Lets others notice a move without comparing poses.
  uint64_t PoseVersion() const { return poseVersion_; }

  // --- drawing between physics steps ---
  // Where to draw the object: its world matrix, moved along with the nearest object at or
  // above it that a body moved in the last step, from that object's pose before the step to
  // its pose now by the fraction of the next step that has passed (see World::StepFraction).
  // Game code keeps seeing the stepped pose; only drawing uses this.
  Mat4 DrawMatrix() const;
  // An object that a script puts on another's pose every frame (visuals kept on a body's pose
  // in LateUpdate) is drawn moved along with that one between steps. Null: no leader.
  void DrawWith(Object* leader) { drawLeader_ = leader; }
  // The same, for the position and rotation alone (what a camera needs).
  Vec3 DrawPosition() const;
  Quat DrawRotation() const;
  // Called during a fixed step that moved this object (by the physics, or by the world for
  // objects it was asked to interpolate): where the object was before the step.
  void SetStepMotion(Vec3 fromPosition, Quat fromRotation);
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  // Turns the object so that its forward faces its forward direction `dir` (keeps position).
  void SetForward(Vec3 dir) { SetRotation(LookRotation(dir, kUp)); }
  void LookAt(Vec3 target, Vec3 up = kUp);
  // Turns about an axis given in the object's own axes (selfSpace) or in world axes.
  void Rotate(Vec3 axis, float degrees, bool selfSpace = true);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

  // --- components ---
  template <class T>
  T* AddComponent();
  Component* AddComponent(const struct ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then the children depth first. Inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class World;
  friend class Component;
  friend class SceneLoader;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren(out, includeInactive);
  }
  Component* Attach(std::unique_ptr<Component> c, const ComponentType& type);
  std::unique_ptr<Object> Detach();

  struct WorldPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 lossyScale{1, 1, 1};
  };
  // The pose before a physics step moved this object, valid while nothing else moved it.
  struct StepMotion {
    Vec3 fromPosition{0};
    Quat fromRotation{1, 0, 0, 0};
    long step = -1;        // the fixed step after which it holds
    uint64_t version = 0;  // the pose version just after that step
  };
  // Which of the cached world values hold (none while the cache is stale).
  enum WorldPart : uint8_t {
    kPosePart = 1,
    kMatrixPart = 2,
    kInversePart = 4,
    kInverseTurnPart = 8
  };
  bool WorldStale() const { return worldParts_ == 0; }
  const WorldPose& Cached() const {
    if (!(worldParts_ & kPosePart)) RefreshWorld();
    return worldPose_;
  }
  const Mat4& CachedMatrix() const {
    if (!(worldParts_ & kMatrixPart)) RefreshMatrix();
    return worldMatrix_;
  }
  const Mat4& CachedInverse() const {
    if (!(worldParts_ & kInversePart)) RefreshInverse();
    return worldInverse_;
  }
  // The inverse of the world rotation, which turns a child's world rotation into its local one.
  const Quat& CachedInverseTurn() const {
    if (!(worldParts_ & kInverseTurnPart)) {
      worldInverseTurn_ = glm::inverse(Cached().rotation);
      worldParts_ |= kInverseTurnPart;
    }
    return worldInverseTurn_;
  }
  void RefreshWorld() const;
  void RefreshMatrix() const;
  void RefreshInverse() const;
  // This object's world pose is stale, and so are its descendants'.
  void TransformChanged();
  // The same even where the cache looks stale already (the object got a new parent).
  void ResetWorldCache();
  bool ValidMotion() const;
  // The nearest object at or above this one with a valid step motion, and its drawn pose.
  const Object* StepMover(Vec3& drawnAt, Quat& drawnTurn) const;
  // Puts a watched object on the world's list of moved objects (once until the list is taken).
  void NoteMoved();

  World* world_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when it joins the world
  bool destroyMarked_ = false;
  bool inWorld_ = false;  // part of the world's tree (not a detached copy being built)
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable WorldPose worldPose_;
  mutable Mat4 worldMatrix_{1};
  mutable Mat4 worldInverse_{1};
  mutable Quat worldInverseTurn_{1, 0, 0, 0};
  // Stale when no part holds (the pose version has counted the change then). Working out any
  // part makes the cache fresh, and its ancestors' with it.
  mutable uint8_t worldParts_ = 0;
  uint64_t poseVersion_ = 0;
  std::unique_ptr<StepMotion> motion_;  // only for objects that bodies move
  int watchers_ = 0;          // systems that want to hear of its moves (World::WatchMoves)
  bool steppedDraw_ = false;  // on the world's list of objects drawn between steps
  Ref<Object> drawLeader_;    // see DrawWith
  int movedSlot_ = -1;        // index in the world's moved list while it is on it
};

}  // namespace engine

#include "engine/core/ComponentType.h"

namespace engine {
// Asked for every component in every phase of a frame, so it is inline.
bool Component::IsActiveAndEnabled() const {
  return enabled_ && awoken_ && !destroyed_ && owner_->ActiveInHierarchy();
}

template <class T>
T* Object::AddComponent() {
  return static_cast<T*>(AddComponent(TypeOf<T>()));
}
}  // namespace engine
