#pragma once
// The world: the scene's object tree, the clock, input, the random generator, layers and
// the frame loop. One frame is, in this order:
//   input; focus changes; systems' FrameStart (UI events); pending first-enables; fixed steps
//   (each: first-enables, FixedUpdate of every component, then each system's FixedStep, which is
//   where physics simulates and reports); Update; routines and delayed calls; systems' AfterUpdate
//   (animation); LateUpdate; destruction of marked objects; a pending scene load; systems'
//   FrameEnd.
// Drawing is the caller's business after Frame() returns.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/Time.h"

namespace engine {

struct FieldOverride;

// A per-world service with hooks in the frame loop (physics, audio, animation, drawing
// state). Made on first use by World::GetSystem<T>(); T is constructible from World&.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // After input is fed, before any fixed step or update (the UI takes its pointer here).
  virtual void FrameStart() {}
  virtual void FixedStep(float step) {}
  virtual void AfterUpdate() {}
  virtual void FrameEnd() {}
  // Every object of the scene is about to be destroyed (scene reload or world end).
  virtual void SceneUnloading() {}
};

class World {
 public:
  static constexpr int kLayerCount = 32;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- the clock, input, random ---
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return input_; }
  Random& GetRandom() { return random_; }
  void SetInputSource(InputSource* source) { inputSource_ = source; }

  // --- frames ---
  // Runs one frame that lasted `unscaledSeconds` of real time.
  void Frame(float unscaledSeconds);
  // The first frame that begins after now (this one has begun when called inside a frame).
  long NextFrameIndex() const;

  // --- objects ---
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Copies `original` with its subtree, all components and field values. References into the
  // copied subtree point at the copies; others stay. The copy keeps the active flags.
  Object* Instantiate(const Object& original, Vec3 position, Quat rotation,
                      Object* parent = nullptr);
  // Copy under `parent` keeping the original's local pose (keepLocal) or its world pose.
  Object* Instantiate(const Object& original, Object* parent, bool keepLocal = true);
  // Destroyed at the end of this frame (or after `delay` seconds of scaled time).
  void Destroy(Object* obj, float delay = 0);
  void Destroy(Component* component);
  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
  Object* Find(std::string_view path) const;
  size_t ObjectCount() const { return objectCount_; }

  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

  // --- moves, for systems that mirror objects (physics) ---
  // A watched object joins the moved list when its world pose, scale or layer may have
  // changed, or it joins the scene; the list holds each object once until it is taken.
  void WatchMoves(Object& obj, bool watch);
  // Swaps the list into `out` (whatever `out` held is dropped; its storage is reused).
  void TakeMoved(std::vector<Object*>& out);
  // Goes up whenever an object of the scene gets another parent.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }

  // --- physics steps, for drawing between them ---
  // Fixed steps run so far.
  long StepCount() const { return stepCount_; }
  // Fixed steps of the frame running, or of the last one between frames.
  long StepsThisFrame() const { return stepCount_ - frameFirstStep_; }
  // How far the clock has gone from the last fixed step towards the next one, 0..1.
  float StepFraction() const;
  // Draws `obj` between steps as bodies are drawn, when scripts move it in fixed steps (a
  // camera that follows a body there); moved at any other time, it is drawn where it is.
  void InterpolateSteps(Object& obj, bool on);

  // --- layers ---
  int LayerIndex(std::string_view name) const;  // -1 when no layer has that name
  const std::string& LayerName(int layer) const { return layers_.at(layer); }
  void SetLayerName(int layer, std::string name);

  // --- scenes ---
  // Loads a scene file now, replacing every object. Throws SceneError and keeps the old
  // scene when the file is bad.
  void LoadSceneFile(const std::string& path);
  // Reloads by name at the end of the frame ("GameScene" -> assets/scenes/GameScene.json).
  void LoadScene(const std::string& name);
  const std::string& SceneName() const { return sceneName_; }
  const std::string& ScenePath() const { return scenePath_; }
  static std::string ScenePathFor(const std::string& name);
  // Field values applied over every scene this world loads (see SceneLoader's FieldOverride).
  std::vector<FieldOverride>& FieldOverrides() { return *fieldOverrides_; }
  // The parsed scene files, kept so that loading the same files again need not parse them.
  engine::SceneFiles& SceneFiles() { return sceneFiles_; }
  // Assets declared by the loaded scene, by kind and name.
  std::map<std::string, std::map<std::string, std::shared_ptr<Asset>>>& Assets() { return assets_; }

  // --- systems ---
  template <class T>
  T& GetSystem() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systems_.emplace(std::type_index(typeid(T)), std::move(sys));
    systemOrder_.push_back(&ref);
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // --- used by objects, components and routines ---
  void ResumeRoutine(RoutineState& state);
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  void AddInvoke(Component& owner, float delay, std::function<void()> fn);
  void CancelInvokes(const Component& owner);
  void DestroyAll();
  // For a process about to end: unloads the scene as ever (every OnDestroy runs, so what they
  // write reaches the store), but hands the objects and the parsed scene documents over to the
  // process's end instead of freeing them piece by piece. The systems, the store's among them,
  // still shut as usual when the world goes. Only for the process's normal exit.
  void UnloadForExit();

 private:
  friend class Object;
  friend class Component;
  friend class SceneLoader;
  struct Invoke {
    std::weak_ptr<char> token;
    const Component* owner;
    double due;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    std::weak_ptr<char> token;
    Object* obj;
    double due;
  };

  struct TreeCopy;
  std::unique_ptr<Object> CloneTree(const Object& original, TreeCopy& map);
  std::unique_ptr<Object> CopyDetached(const Object& original);
  Object* Attach(std::unique_ptr<Object> obj, Object* parent);
  void RunStarts();
  void FixedStepAll(float step);
  void RunRoutines();
  void RunInvokes();
  void DestroyMarked();
  void DispatchFocus();
  template <class Fn>
  void ForEachIn(unsigned phase, Fn&& fn);  // phase: one ComponentPhase bit

  // Tree changes.
  void AddRoot(std::unique_ptr<Object> obj, int index = -1);
  std::unique_ptr<Object> TakeRoot(Object* obj);
  void JoinWorld(Object& obj);  // a detached subtree becomes part of the scene
  void Activate(Object& obj);   // callbacks for objects that became active in the hierarchy
  void Deactivate(Object& obj);
  void RefreshActive(Object& obj, bool parentActive);
  void AwakeComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  // Runs `obj`'s destroy callbacks and takes it out of the world; its memory goes into `keep`
  // when given, else is freed.
  void DestroyNow(Object& obj, std::vector<std::unique_ptr<Object>>* keep = nullptr);
  void DestroyAll(std::vector<std::unique_ptr<Object>>* keep);
  void RunDestroyCallbacks(Object& obj);
  static void ReleaseMarked(std::vector<std::unique_ptr<Object>>& list);
  void Forget(Component* c);  // no more callbacks for it
  void CompactLive();
  void QueueStart(Component& c);

  Time time_;
  Input input_;
  Random random_;
  InputSource* inputSource_ = nullptr;
  double accumulator_ = 0;
  bool inFrame_ = false;
  long stepCount_ = 0;
  long frameFirstStep_ = 0;  // stepCount_ when the frame began
  uint64_t hierarchyVersion_ = 0;
  std::vector<Object*> moved_;  // watched objects that moved (null: destroyed since)
  struct SteppedDraw {
    Object* obj;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    uint64_t version = 0;
  };
  std::vector<SteppedDraw> steppedDraw_;  // see InterpolateSteps

  std::vector<std::unique_ptr<Object>> roots_;
  size_t objectCount_ = 0;
  std::vector<Component*> live_;  // awoken components, in creation order (null = gone)
  // Per phase (Update, FixedUpdate, LateUpdate), the awoken components whose type has it, in
  // the order of live_.
  std::vector<Component*> phaseLists_[3];
  bool liveHoles_ = false;  // a component left these lists since the last CompactLive
  std::vector<Component*> toStart_;
  std::vector<Object*> toDestroy_;
  std::vector<Component*> componentsToDestroy_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Invoke> invokes_;
  std::array<std::string, kLayerCount> layers_;

  std::string sceneName_, scenePath_, pendingScene_;
  engine::SceneFiles sceneFiles_;
  std::map<std::string, std::map<std::string, std::shared_ptr<Asset>>> assets_;
  std::map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::unique_ptr<std::vector<FieldOverride>> fieldOverrides_;
  std::vector<WorldSystem*> systemOrder_;
};

}  // namespace engine
