/*
 * Runs a tree of objects and components frame by frame, and loads, activates and frees them. Frame
 * is the driver: input and clock first, then pending Starts, fixed steps, updates, routines,
 * delayed calls and late updates, and last destruction and a requested scene load. JoinWorld and
 * RefreshActive awaken components into live_ and the phase lists which those passes walk.
 * Callbacks can add or remove components in mid-pass, so additions go to the end of a list, Forget
 * leaves null holes, and CompactLive closes them later. Destroy marks an object for DestroyMarked,
 * while DestroyAll clears the whole scene at once.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <bit>

#include "engine/core/AssetsDir.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TraceEvents.h"

namespace engine {

namespace {
// Timed waits count as reached this close to their end, so that float frame times that add
// up to the wait do not cost an extra frame.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// Slots without a name here, such as 3, hold an empty string, which LayerIndex does not match.
// LoadSceneFile replaces the whole table with the scene's own.
World::World() : fieldOverrides_(std::make_unique<std::vector<FieldOverride>>()) {
  layers_[0] = "Default";
  layers_[1] = "TransparentFX";
  layers_[2] = "Ignore Raycast";
  layers_[4] = "Water";
  layers_[5] = "UI";
}

// Objects go before systems, because DestroyAll calls SceneUnloading on each system and component
// callbacks may still ask for one.
World::~World() {
  DestroyAll();
  systemOrder_.clear();
  systems_.clear();
}

// ---------------------------------------------------------------- frame loop

long World::NextFrameIndex() const {
  // Frame raises frameCount at its very end, so between frames the count already is the index of
  // the next frame.
  return inFrame_ ? time_.frameCount + 1 : time_.frameCount;
}

void World::Frame(float unscaledSeconds) {
  inFrame_ = true;
  frameFirstStep_ = stepCount_;
  SetLogFrame(time_.frameCount);
  input_.BeginFrame();
  if (inputSource_) inputSource_->Feed(time_.frameCount, input_);

  time_.unscaledDeltaTime = unscaledSeconds;
  time_.realtimeSinceStartup += unscaledSeconds;
  // The clamp comes before scaling, and realtimeSinceStartup above is not clamped. A hitch of 0.5
  // s at time scale 0.5 gives 1/3 * 0.5, about 0.167 s of game time.
  const float frameDelta = std::min(unscaledSeconds, Time::kMaxFrameTime) * time_.timeScale;
  time_.deltaTime = frameDelta;
  time_.time += frameDelta;
  time_.timeSinceLevelLoad += frameDelta;

  DispatchFocus();
  // By index: a hook may make a new system (a click whose handler first plays a sound).
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameStart();
  RunStarts();

  accumulator_ += frameDelta;
  const double step = Time::kFixedStep;
  // Whole steps are taken out and the rest stays for the next frame: 0.167 s runs 8 steps and
  // leaves about 0.007 s. The tolerance lets a sum a hair under 0.02 count as a step, which can
  // leave the accumulator slightly below zero.
  while (accumulator_ + kWaitTolerance >= step) {
    accumulator_ -= step;
    FixedStepAll(Time::kFixedStep);
  }
  // FixedStepAll leaves deltaTime at the step length, so the frame's own value goes back before
  // Update reads it.
  time_.deltaTime = frameDelta;

  // Covers components enabled during the fixed steps, as ForEachIn skips those that have not
  // started.
  RunStarts();
  ForEachIn(kPhaseUpdate, [](Component& c) { c.Update(); });
  RunRoutines();
  RunInvokes();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->AfterUpdate();
  ForEachIn(kPhaseLateUpdate, [](Component& c) { c.LateUpdate(); });
  DestroyMarked();

  // The request is swapped out before loading, so a LoadScene call made by the new scene's Awake
  // survives until the next frame. Reloading the current scene uses the path it came from, which
  // need not be the one ScenePathFor gives. On a SceneError the old scene keeps running and the
  // request is dropped.
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    const std::string path = name == sceneName_ ? scenePath_ : ScenePathFor(name);
    try {
      LoadSceneFile(path);
    } catch (const SceneError& e) {
      LogLine("scene '", name, "' not loaded: ", e.what());
    }
  }
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameEnd();
  ++time_.frameCount;
  inFrame_ = false;
  SetLogFrame(time_.frameCount);
}

// Poses are recorded before the step and compared by version after it, so objects that the step
// did not move get no step motion. Starts run first, letting a component that one step enabled
// take part in the next step of the same frame.
void World::FixedStepAll(float step) {
  time_.inFixedStep = true;
  time_.deltaTime = step;
  RunStarts();
  for (SteppedDraw& s : steppedDraw_) {
    s.position = s.obj->Position();
    s.rotation = s.obj->Rotation();
    s.version = s.obj->PoseVersion();
  }
  ForEachIn(kPhaseFixedUpdate, [](Component& c) { c.FixedUpdate(); });
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(step);
  for (SteppedDraw& s : steppedDraw_)
    if (s.obj->PoseVersion() != s.version) s.obj->SetStepMotion(s.position, s.rotation);
  ++stepCount_;
  time_.fixedTime += step;
  time_.inFixedStep = false;
}

// How far the leftover time reaches into the next step: 0.005 s left of 0.02 gives 0.25. The clamp
// absorbs the small negative remainder that the step tolerance allows.
float World::StepFraction() const {
  return float(std::clamp(accumulator_ / Time::kFixedStep, 0.0, 1.0));
}

void World::InterpolateSteps(Object& obj, bool on) {
  // Asking twice for the same state must not list the object twice, since each entry records and
  // sets its own motion.
  if (obj.steppedDraw_ == on) return;
  obj.steppedDraw_ = on;
  if (on)
    steppedDraw_.push_back({&obj});
  else
    std::erase_if(steppedDraw_, [&](const SteppedDraw& s) { return s.obj == &obj; });
}

// Watchers are counted, so each watch needs its matching unwatch.
void World::WatchMoves(Object& obj, bool watch) {
  obj.watchers_ += watch ? 1 : -1;
  if (watch) obj.NoteMoved();
}

// Swapping hands over the list and leaves moved_ empty. Resetting movedSlot_ matters because the
// old slot numbers point into the list just given away.
void World::TakeMoved(std::vector<Object*>& out) {
  out.clear();
  out.swap(moved_);
  std::erase(out, nullptr);
  for (Object* o : out) o->movedSlot_ = -1;
}

template <class Fn>
void World::ForEachIn(unsigned phase, Fn&& fn) {
  // `phase` is a mask with one bit set, and its bit position picks the list: mask 4 gives list 2.
  // The length is read once, so components that a callback adds wait for the next pass, and
  // indexing survives a reallocation by such an addition.
  const std::vector<Component*>& list = phaseLists_[std::countr_zero(phase)];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) fn(*c);
  }
}

void World::RunStarts() {
  // The size is read again on each turn, so a component queued by another's Start is started in
  // this same pass.
  for (size_t i = 0; i < toStart_.size(); ++i) {
    Component* c = toStart_[i];
    if (!c) continue;
    // The flag is cleared even when the component is inactive now. It drops out of the queue, and
    // EnableComponent can queue it again later.
    c->startQueued_ = false;
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  toStart_.clear();
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  c.startIndex_ = toStart_.size();
  toStart_.push_back(&c);
}

void World::DispatchFocus() {
  for (bool focused : input_.TakeFocusChanges())
    for (size_t i = 0, n = live_.size(); i < n; ++i)
      if (live_[i] && live_[i]->IsActiveAndEnabled()) live_[i]->OnApplicationFocus(focused);
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  // Release passes ownership of the coroutine frame to this function, so the refusal below has to
  // destroy it by hand.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.Owner().ActiveInHierarchy() || owner.destroyed_) {
    LogLine("routine not started: '", owner.Owner().Path(), "' is inactive");
    h.destroy();
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  state->handle = h;
  state->owner = &owner;
  state->world = this;
  h.promise().state = state;
  // The state is listed before the first resume, so a StopRoutines call from inside the routine's
  // first stretch finds it. That stretch runs right here, before StartRoutine returns.
  routines_.push_back(state);
  ResumeRoutine(*state);
  return RoutineHandle(state);
}

// Clearing the wait first means that a routine which sets no new one is not resumed again by
// RunRoutines.
void World::ResumeRoutine(RoutineState& state) {
  state.wait = WaitKind::None;
  state.handle.resume();
}

// Sets a flag and leaves the frame alone, because the caller may be the running routine itself and
// destroying a coroutine that is not suspended is undefined. The sweeps in RunRoutines and
// DestroyMarked free it.
void World::StopRoutines(const Component& owner) {
  for (auto& s : routines_)
    if (s->owner == &owner) s->stopped = true;
}

void World::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // The reference is to the shared state, not to the vector's slot, so it stays valid when a
    // resumed routine starts another and routines_ grows.
    RoutineState& s = *routines_[i];
    if (s.stopped) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::NextFrame:
        ready = time_.frameCount >= s.readyFrame;
        break;
      case WaitKind::ScaledSeconds:
        ready = time_.frameCount >= s.readyFrame && time_.time + kWaitTolerance >= s.until;
        break;
      case WaitKind::RealSeconds:
        ready = time_.frameCount >= s.readyFrame &&
                time_.realtimeSinceStartup + kWaitTolerance >= s.until;
        break;
      default:
        break;
    }
    if (ready) ResumeRoutine(s);
  }
  // Every routine is suspended here, so finished and stopped frames can go.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
    if (!s->Finished()) return false;
    if (s->handle) s->handle.destroy();
    s->handle = nullptr;
    return true;
  });
}

// ---------------------------------------------------------------- delayed calls

void World::AddInvoke(Component& owner, float delay, std::function<void()> fn) {
  invokes_.push_back({owner.Token(), &owner, time_.time + delay, std::move(fn)});
}

void World::CancelInvokes(const Component& owner) {
  std::erase_if(invokes_, [&](const Invoke& i) { return i.owner == &owner; });
}

// Due calls are moved out before any runs, because a call may add to invokes_ and erase_if must
// not see the list change. A call added now waits for the next frame even with a delay of 0. The
// token is checked again in case an earlier call freed the owner.
void World::RunInvokes() {
  std::vector<Invoke> due;
  std::erase_if(invokes_, [&](Invoke& i) {
    if (i.token.expired()) return true;
    if (time_.time + kWaitTolerance < i.due) return false;
    due.push_back(std::move(i));
    return true;
  });
  for (auto& i : due)
    if (!i.token.expired()) i.fn();

  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
    if (d.token.expired()) return true;
    if (time_.time + kWaitTolerance < d.due) return false;
    Destroy(d.obj);
    return true;
  });
}

// ---------------------------------------------------------------- objects

Object* World::CreateObject(std::string name, Object* parent) {
  Object* raw = Attach(std::make_unique<Object>(*this, std::move(name)), parent);
  JoinWorld(*raw);
  return raw;
}

void World::AddRoot(std::unique_ptr<Object> obj, int index) {
  // An index outside 0..size, such as -1, appends.
  if (index < 0 || index > static_cast<int>(roots_.size()))
    roots_.push_back(std::move(obj));
  else
    roots_.insert(roots_.begin() + index, std::move(obj));
}

std::unique_ptr<Object> World::TakeRoot(Object* obj) {
  // From the back: DestroyAll takes the last root each time, so that clearing a scene of n
  // roots costs n steps, not n * n.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    if (it->get() == obj) {
      std::unique_ptr<Object> out = std::move(*it);
      // std::next(it).base() is the forward iterator to the same element, since base() of a
      // reverse iterator points one past it.
      roots_.erase(std::next(it).base());
      return out;
    }
  }
  return nullptr;
}

// The whole subtree is first set inactive, as RefreshActive acts on changes alone. Without that,
// an object already flagged active would be skipped and its components not awoken.
void World::JoinWorld(Object& obj) {
  struct Mark {
    static void Run(Object& o) {
      o.inWorld_ = true;
      o.activeInHierarchy_ = false;
      for (auto& c : o.children_) Run(*c);
    }
  };
  Mark::Run(obj);
  RefreshActive(obj, obj.parent_ ? obj.parent_->activeInHierarchy_ : true);
}

void World::RefreshActive(Object& obj, bool parentActive) {
  const bool active = parentActive && obj.activeSelf_;
  // An unchanged state ends the walk, as the children depend on it and on their own activeSelf_. A
  // child switched on under an inactive parent stays inactive here, and gets its callbacks when
  // the parent comes on.
  if (active == obj.activeInHierarchy_) return;
  obj.activeInHierarchy_ = active;
  if (active)
    Activate(obj);
  else
    Deactivate(obj);
  for (size_t i = 0; i < obj.children_.size(); ++i) {
    Object& child = *obj.children_[i];
    // A callback above may have switched this object again; follow its current state.
    RefreshActive(child, obj.activeInHierarchy_);
  }
}

void World::Activate(Object& obj) {
  // By index, since a callback may add components. A disabled component is awoken too, but not
  // enabled.
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      AwakeComponent(c);
    } else if (c.enabled_ && obj.activeInHierarchy_) {
      EnableComponent(c);
    }
  }
}

void World::Deactivate(Object& obj) {
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    DisableComponent(c);
    StopRoutines(c);
  }
}

void World::AwakeComponent(Component& c) {
  // Set before Awake runs, so a callback that switches the object off and on does not awaken the
  // component twice.
  c.awoken_ = true;
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  // Each set bit enters the component in that phase's list: 0b101 joins lists 0 and 2. A component
  // without a type joins them all.
  const unsigned phases = c.type_ ? c.type_->phases : kAllPhases;
  for (int k = 0; k < kPhaseCount; ++k) {
    if (!(phases & (1u << k))) continue;
    c.phaseIndex_[k] = phaseLists_[k].size();
    phaseLists_[k].push_back(&c);
  }
  c.Awake();
  // Checked after Awake, which may itself have disabled the component or deactivated its object.
  if (c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

// enabledCalled_ pairs OnEnable with OnDisable: neither runs twice in a row, and a component that
// was not enabled gets no OnDisable.
void World::EnableComponent(Component& c) {
  if (!c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
  QueueStart(c);
}

void World::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* obj, float delay) {
  if (!obj) return;
  // A delayed destroy does not mark the object yet. The token tells RunInvokes whether the object
  // is still there when the time comes, and the wait is in scaled time, so a time scale of 0 holds
  // it.
  if (delay > 0) {
    delayedDestroys_.push_back({obj->Token(), obj, time_.time + delay});
    return;
  }
  // One entry per object, because DestroyMarked frees what toDestroy_ lists.
  if (obj->destroyMarked_) return;
  obj->destroyMarked_ = true;
  toDestroy_.push_back(obj);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentsToDestroy_.push_back(component);
}

void World::DestroyMarked() {
  // Components first: they may belong to objects that stay.
  for (size_t i = 0; i < componentsToDestroy_.size(); ++i) {
    Component* c = componentsToDestroy_[i];
    if (c->destroyed_) continue;
    Object& o = *c->owner_;
    DisableComponent(*c);
    StopRoutines(*c);
    CancelInvokes(*c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    Forget(c);
    std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  componentsToDestroy_.clear();

  // Every marked object gets its callbacks while the tree still stands (a callback may mark
  // more); then each list that loses objects is compacted once. Taking them out one by one
  // would search and shift the siblings for each, and many destroyed roots would cost n * n.
  std::erase(toDestroy_, nullptr);
  // The size is read again each turn to reach objects that the callbacks mark.
  for (size_t i = 0; i < toDestroy_.size(); ++i) RunDestroyCallbacks(*toDestroy_[i]);
  std::vector<Object*> tops, parents;  // parents whose children lose objects; null: the roots
  for (Object* obj : toDestroy_) {
    bool underMarked = false;  // then it goes with that ancestor
    // With both Car and its child Car/Wheel marked, only Car becomes a top, and Wheel is freed
    // along with it. Listing both would free Wheel twice.
    for (Object* up = obj->parent_; up && !underMarked; up = up->parent_)
      underMarked = up->destroyMarked_;
    if (underMarked) continue;
    struct Unlist {
      static void Run(World& w, Object& o) {
        for (auto& c : o.components_) w.Forget(c.get());
        for (auto& ch : o.children_) Run(w, *ch);
      }
    };
    Unlist::Run(*this, *obj);
    tops.push_back(obj);
    parents.push_back(obj->parent_);
  }
  toDestroy_.clear();
  // Several tops may share a parent; sorting and removing repeats lets each child list be
  // compacted once.
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Object* parent : parents) ReleaseMarked(parent ? parent->children_ : roots_);
  // Freed in the order they were marked, as the physics world's body order depends on it.
  for (Object* top : tops) {
    top->parent_ = nullptr;
    std::unique_ptr<Object> owned(top);
  }
  CompactLive();
  // Every routine is suspended here as well.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
    if (!s->Finished()) return false;
    if (s->handle) s->handle.destroy();
    s->handle = nullptr;
    return true;
  });
}

// Entries are nulled and not erased, since a pass may be walking these lists and the stored
// indices of the others must stay right. The comparison with `c` guards against an index that was
// not set or is out of date. liveHoles_ covers the phase lists as well, because AwakeComponent
// enters a component in live_ whenever it enters it there.
void World::Forget(Component* c) {
  if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
    live_[c->liveIndex_] = nullptr;
    liveHoles_ = true;
  }
  for (int k = 0; k < kPhaseCount; ++k) {
    std::vector<Component*>& list = phaseLists_[k];
    const size_t i = c->phaseIndex_[k];
    if (i < list.size() && list[i] == c) list[i] = nullptr;
  }
  if (c->startQueued_ && c->startIndex_ < toStart_.size() && toStart_[c->startIndex_] == c)
    toStart_[c->startIndex_] = nullptr;
}

// Siblings share the same ancestors, so each marked object in this list is also one of
// DestroyMarked's tops. That is what keeps the released pointers from leaking.
void World::ReleaseMarked(std::vector<std::unique_ptr<Object>>& list) {
  for (auto& o : list)
    if (o->destroyMarked_) (void)o.release();  // freed by DestroyMarked, in marking order
  std::erase(list, nullptr);
}

// Parents get their callbacks before their children. destroyed_ makes a second visit harmless, as
// happens when an object and its ancestor are both marked. A component that was not awoken gets no
// OnDestroy.
void World::RunDestroyCallbacks(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    DisableComponent(c);
    StopRoutines(c);
    CancelInvokes(c);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
  }
  for (size_t i = 0; i < o.children_.size(); ++i) RunDestroyCallbacks(*o.children_[i]);
}

// Shifts entries and renumbers their stored indices, on which Forget relies. It must not run
// inside a ForEachIn pass, whose fixed length would then reach past the shortened list.
void World::CompactLive() {
  if (!liveHoles_) return;
  liveHoles_ = false;
  std::erase(live_, nullptr);
  for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
  for (int k = 0; k < kPhaseCount; ++k) {
    std::vector<Component*>& list = phaseLists_[k];
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->phaseIndex_[k] = i;
  }
}

void World::DestroyNow(Object& obj, std::vector<std::unique_ptr<Object>>* keep) {
  struct Walk {
    static void Unlist(World& w, Object& o) {
      for (auto& c : o.components_) w.Forget(c.get());
      for (auto& ch : o.children_) Unlist(w, *ch);
    }
    static void Unmark(std::vector<Object*>& marked, Object& o) {
      if (o.destroyMarked_)
        std::replace(marked.begin(), marked.end(), &o, static_cast<Object*>(nullptr));
      for (auto& ch : o.children_) Unmark(marked, *ch);
    }
  };
  RunDestroyCallbacks(obj);
  Walk::Unlist(*this, obj);
  // Nulls pending marks in the subtree, so that a later DestroyMarked does not follow pointers to
  // objects already freed.
  Walk::Unmark(toDestroy_, obj);
  // Detach yields ownership. Without `keep` the subtree is freed when this function returns.
  std::unique_ptr<Object> owned = obj.Detach();
  if (keep) keep->push_back(std::move(owned));
}

void World::DestroyAll() {
  DestroyAll(nullptr);
}

// Systems hear of the unloading while the objects still exist. The loop tests roots_ anew each
// time, so a root created by a destroy callback goes too. No routine may be running here, since
// their frames are destroyed below.
void World::DestroyAll(std::vector<std::unique_ptr<Object>>* keep) {
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneUnloading();
  while (!roots_.empty()) DestroyNow(*roots_.back(), keep);
  CompactLive();
  toDestroy_.clear();
  toStart_.clear();
  componentsToDestroy_.clear();
  delayedDestroys_.clear();
  invokes_.clear();
  for (auto& s : routines_) {
    if (s->handle) s->handle.destroy();
    // A RoutineHandle may share this state and outlive the frame, so the state is left with no
    // handle and marked stopped.
    s->handle = nullptr;
    s->stopped = true;
  }
  routines_.clear();
}

// Destroy callbacks run as in DestroyAll, but the objects and the cached scene files are set aside
// instead of freed, so their destructors do not run.
void World::UnloadForExit() {
  struct Kept {
    std::vector<std::unique_ptr<Object>> objects;
    engine::SceneFiles files;
  };
  std::vector<std::unique_ptr<Object>> objects;
  DestroyAll(&objects);
  // Reachable until the end, so a leak check does not count it; the OS takes it back.
  static auto* kept = new std::vector<std::unique_ptr<Kept>>;
  kept->push_back(std::make_unique<Kept>(Kept{std::move(objects), std::move(sceneFiles_)}));
}

// For "/Car/Body/Wheel" the root "Car" is found and asked for "Body/Wheel". The first root with
// the name decides the result; a later one of the same name is not tried.
Object* World::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->Name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    return r->FindPath(path.substr(slash + 1));
  }
  return nullptr;
}

// ---------------------------------------------------------------- layers and scenes

int World::LayerIndex(std::string_view name) const {
  for (int i = 0; i < kLayerCount; ++i)
    if (layers_[i] == name && !name.empty()) return i;
  return -1;
}

void World::SetLayerName(int layer, std::string name) {
  // at() throws std::out_of_range for a layer outside the table, a negative one included.
  layers_.at(layer) = std::move(name);
}

std::string World::ScenePathFor(const std::string& name) {
  return std::string(AssetsDir()) + "/scenes/" + name + ".json";
}

// Takes effect near the end of a frame, when callbacks are done with the old scene; a second call
// before then replaces the first.
void World::LoadScene(const std::string& name) {
  pendingScene_ = name;
}

void World::LoadSceneFile(const std::string& path) {
  SceneLoader loader(*this, path);
  PreparedScene scene = loader.Prepare();  // throws SceneError; nothing changed yet
  DestroyAll();
  layers_ = scene.layers;
  assets_ = std::move(scene.assets);
  sceneName_ = scene.name;
  scenePath_ = path;
  time_.timeSinceLevelLoad = 0;
  PostEvent(*this, "sceneLoad", {{"scene", sceneName_}, {"path", path}});
  for (auto& apply : scene.sections) apply(*this);
  std::vector<Object*> added;
  for (auto& root : scene.roots) {
    added.push_back(root.get());
    AddRoot(std::move(root));
  }
  // Joined only after all roots are listed, so an Awake in the first root can already Find the
  // last one.
  for (Object* o : added) JoinWorld(*o);
}

}  // namespace engine
