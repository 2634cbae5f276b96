#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the world once per frame
// after the frame updates. A routine runs to its first wait when started, and stops for good
// when its object is deactivated or destroyed.
//
//   engine::Routine Blink() {
//     while (true) { Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
#include <memory>

#include "engine/core/Coroutine.h"

namespace engine {

class World;
struct RoutineState;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Routine, Done };

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
#if defined(__wasm__) && !defined(__wasm_tail_call__)
    // WebAssembly without tail calls cannot hand over to another coroutine as this one
    // suspends; the waiting routine is resumed from here instead, one call deeper.
    void await_suspend(Handle h) noexcept;
#else
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
#endif
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::shared_ptr<RoutineState> state;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to whoever starts it.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_ = nullptr;
};

// Shared record of a started routine; RoutineHandle watches it.
struct RoutineState {
  Routine::Handle handle;
  WaitKind wait = WaitKind::None;
  double until = 0;                         // for timed waits
  long readyFrame = 0;                      // for NextFrame: first frame in which it may resume
  std::shared_ptr<RoutineState> waitingOn;  // for WaitKind::Routine
  std::weak_ptr<RoutineState> parent;       // a routine waiting for this one
  const void* owner = nullptr;              // the component that owns it
  World* world = nullptr;
  bool stopped = false;  // its object was deactivated or destroyed: never resumed again
  bool Finished() const { return wait == WaitKind::Done || stopped; }
};

// Returned by StartRoutine: tells whether the routine is still running, and can be
// co_awaited to wait for it to end.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Running() const { return state_ && !state_->Finished(); }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

  bool await_ready() const noexcept { return !Running(); }
  void await_suspend(Routine::Handle waiter) noexcept;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> state_;
};

// co_await NextFrame(): resume in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitSeconds(s): resume once s seconds of scaled time have passed.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitRealSeconds(s): resume once s seconds of unscaled time have passed.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
