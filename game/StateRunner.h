#pragma once
// The state machines of the car and the rider run the same way: a driver routine, resumed once
// per frame, starts the routine of the current state (found by the name "On" followed by the
// state's name) and waits for it to end. SetState sets the state, zeroes `stateTime` and raises
// `_isNewState`; a state routine ends at its first resumption that sees the flag, and the driver
// then clears it and starts the routine of the new state, whose entry steps run at once.
//
// The owner is a component with the fields `currentState`, `_isNewState` and `stateTime` and a
// static `StateName(State)`:
//
//   static constexpr StateRunner<Car>::NamedState kRoutines[] = {{"OnReady", &Car::OnReady}};
//   void Car::Awake() { StartRoutine(StateRunner<Car>::Run(*this, kRoutines)); }
#include <span>
#include <string>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/core/TraceEvents.h"

namespace game {

template <class Owner>
class StateRunner {
 public:
  using StateRoutine = engine::Routine (Owner::*)();
  struct NamedState {
    const char* name;
    StateRoutine routine;
  };

  template <class State>
  static void SetState(Owner& owner, State newState) {
    engine::PostEvent(owner.GetWorld(), "state",
                      {{"path", owner.Owner().Path()},
                       {"component", owner.Type().name},
                       {"from", Owner::StateName(owner.currentState)},
                       {"to", Owner::StateName(newState)}});
    owner.stateTime = 0;
    owner.currentState = newState;
    owner._isNewState = true;
  }

  // The routine of `name`, or null when the owner has none by that name.
  static StateRoutine Find(std::span<const NamedState> routines, const std::string& name) {
    for (const NamedState& entry : routines)
      if (name == entry.name) return entry.routine;
    return nullptr;
  }

  // The driver. It runs for the owner's life; the engine stops it with the object.
  static engine::Routine Run(Owner& owner, std::span<const NamedState> routines) {
    while (true) {
      owner._isNewState = false;
      const StateRoutine routine =
          Find(routines, std::string("On") + Owner::StateName(owner.currentState));
      // A state without a routine holds until the next one is set.
      engine::Routine state = routine ? (owner.*routine)() : WaitForNewState(owner);
      co_await owner.StartRoutine(std::move(state));
    }
  }

  // Waits a frame, then one more each frame until a new state is set.
  static engine::Routine WaitForNewState(Owner& owner) {
    do {
      co_await engine::NextFrame{};
    } while (!owner._isNewState);
  }
};

}  // namespace game
