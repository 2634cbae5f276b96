#pragma once
// Base of every piece of game logic. The world calls the callbacks in this order for a
// component: Awake (creation, once, when its object is first active in the hierarchy),
// OnEnable, Start (first enable: once, before its first FixedUpdate or Update, in the same
// frame), then each frame FixedUpdate (per fixed step), Update, LateUpdate; OnDisable when its
// object leaves the active hierarchy or it is disabled; OnDestroy at the end of the frame in
// which it or its object was destroyed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class World;
class Input;
class Random;
struct Time;
struct ComponentType;
struct Collision;
class Collider;

class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // --- callbacks ---
  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool focused) {}
  // Physics reports, delivered after the step (see engine/physics).
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

  // --- placement ---
  Object& Owner() const { return *owner_; }
  World& GetWorld() const;
  const Time& GetTime() const;
  Input& GetInput() const;
  Random& GetRandom() const;
  const ComponentType& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and created.
  inline bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  // --- routines and delayed calls ---
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();
  // Calls fn after `delay` seconds of scaled time, unless this component is destroyed first.
  void Invoke(float delay, std::function<void()> fn);
  // Calls the listed no-argument method `method` after `delay` seconds.
  void Invoke(std::string_view method, float delay);
  void CancelInvokes();

 private:
  friend class World;
  friend class Object;
  friend class SceneLoader;
  template <class T>
  friend T* ComponentCast(Component* c);
  void SetType(const ComponentType& type);

  Object* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint32_t typeIndex_ = 0;  // type_->index, at hand for ComponentCast
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  size_t liveIndex_ = 0;
  size_t phaseIndex_[3] = {0, 0, 0};  // in the world's list of each phase it has
  size_t startIndex_ = 0;  // in the world's start queue, while startQueued_
};

// The component as a T, or null: dynamic_cast<T*>, which the scene searches (GetComponent,
// FindFirst, ...) ask of every component they pass. Whether a component is a T depends only
// on its type, so the answer is worked out once per component type and kept.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    if (!c->type_) return dynamic_cast<T*>(c);
    thread_local std::vector<int8_t> isT;  // by type index: -1 not yet known, 0 no, 1 yes
    if (c->typeIndex_ >= isT.size()) isT.resize(c->typeIndex_ + 1, -1);
    int8_t& known = isT[c->typeIndex_];
    if (known < 0) known = dynamic_cast<T*>(c) != nullptr;
    if (!known) return nullptr;
    if constexpr (requires { static_cast<T*>(c); })
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);  // an interface beside Component
  }
}

}  // namespace engine
