/*
 * Records in a routine's shared state what it waits for, and passes control to the waiting routine
 * when the awaited one ends. The awaiters reach that state through the promise without a null
 * check, so it must be set before the routine first waits.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  // Rethrowing skips the final awaiter, so Finish never runs: the state is marked done here, and a
  // waiting parent is not resumed.
  if (state) state->wait = WaitKind::Done;
  std::rethrow_exception(std::current_exception());
}

namespace {

// Marks a finished routine done and gives the routine waiting for it, which goes on at once,
// in the same frame (null if none waits).
coro::coroutine_handle<> Finish(Routine::Handle h) {
  auto& state = h.promise().state;
  if (!state) return nullptr;
  state->wait = WaitKind::Done;
  if (auto parent = state->parent.lock()) {
    // The parent may have been stopped, or be waiting for something else by now; resuming it then
    // would break its own wait.
    if (!parent->stopped && parent->wait == WaitKind::Routine && parent->waitingOn == state) {
      parent->wait = WaitKind::None;
      parent->waitingOn.reset();
      return parent->handle;
    }
  }
  return nullptr;
}

}  // namespace

#if defined(__wasm__) && !defined(__wasm_tail_call__)
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto next = Finish(h)) next.resume();
}
#else
coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto next = Finish(h);
  // Returning the handle resumes the parent without deepening the stack; the no-op handle returns
  // control to the resumer.
  return next ? next : coro::noop_coroutine();
}
#endif

namespace {
RoutineState& StateOf(Routine::Handle h) {
  return *h.promise().state;
}
}  // namespace

void RoutineHandle::await_suspend(Routine::Handle waiter) noexcept {
  RoutineState& s = StateOf(waiter);
  s.wait = WaitKind::Routine;
  s.waitingOn = state_;
  // Weak, since the waiter already owns this state through waitingOn; two shared pointers would
  // keep both alive.
  state_->parent = waiter.promise().state;
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::NextFrame;
  s.readyFrame = s.world->NextFrameIndex();
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::ScaledSeconds;
  s.readyFrame = s.world->NextFrameIndex();
  // Fixed on suspending: 0.5 seconds asked for at 12.0 gives 12.5.
  s.until = s.world->GetTime().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::RealSeconds;
  s.readyFrame = s.world->NextFrameIndex();
  s.until = s.world->GetTime().realtimeSinceStartup + seconds;
}

}  // namespace engine
