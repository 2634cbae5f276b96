/*
 * Holds the ownership of coroutine frames and the steps that put a routine to sleep. Each
 * await_suspend only writes into the routine's shared state what it waits for; a routine that ends
 * wakes its waiting parent directly through FinalAwaiter.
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

// The exception leaves through whoever resumed the routine. FinalAwaiter does not run on this
// path, so the state is marked Done here.
void Routine::promise_type::unhandled_exception() {
  if (state) state->wait = WaitKind::Done;
  std::rethrow_exception(std::current_exception());
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& state = h.promise().state;
  if (!state) return std::noop_coroutine();
  state->wait = WaitKind::Done;
  // A routine waiting for this one goes on at once, in the same frame.
  if (auto parent = state->parent.lock()) {
    if (!parent->stopped && parent->wait == WaitKind::Routine && parent->waitingOn == state) {
      parent->wait = WaitKind::None;
      parent->waitingOn.reset();
      // Returning the handle makes the coroutine machinery resume the parent without growing the
      // stack.
      return parent->handle;
    }
  }
  return std::noop_coroutine();
}

namespace {
RoutineState& StateOf(Routine::Handle h) {
  return *h.promise().state;
}
}  // namespace

void RoutineHandle::await_suspend(Routine::Handle waiter) noexcept {
  RoutineState& s = StateOf(waiter);
  s.wait = WaitKind::Routine;
  s.waitingOn = state_;
  // The waiter holds its target strongly and the target points back weakly, so the two states
  // never keep each other alive.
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
  // At scaled time 10, a wait of 0.5 gives 10.5.
  s.until = s.world->GetTime().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::RealSeconds;
  s.readyFrame = s.world->NextFrameIndex();
  s.until = s.world->GetTime().realtimeSinceStartup + seconds;
}

}  // namespace engine
