// The shared state runner: a state's routine is found by its name, a new state's entry steps run
// in the frame in which the old routine sees the change, and a state without a routine holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "game/StateRunner.h"

namespace {

// Drives the shared state runner with a small component whose journal records what the runner did
// to it. Awake hands the runner a table of routines, and each routine writes an "enter" line,
// waits frame by frame until _isNewState is raised again, then writes "leave". SetState goes
// through the runner too, so stateTime and the flag change together with the state. The tests step
// the world a known number of frames and compare the journal, which shows both which routines ran
// and in what order.
class Lamp : public engine::Component {
 public:
  enum class State { Off = 0, On = 1, Broken = 2 };
  State currentState = State::Off;
  bool _isNewState = true;
  float stateTime = 0;
  std::vector<std::string> journal;

  // The table's keys are these names with "On" in front: Off belongs to "OnOff", while Broken
  // would need "OnBroken", which the table does not hold.
  static const char* StateName(State s) {
    switch (s) {
      case State::Off:
        return "Off";
      case State::On:
        return "On";
      case State::Broken:
        return "Broken";
    }
    return "?";
  }
  void SetState(State s) { game::StateRunner<Lamp>::SetState(*this, s); }
  void Awake() override;
  void Update() override { stateTime += GetTime().deltaTime; }

  engine::Routine OnOff() { return Enter("off"); }
  engine::Routine OnOn() { return Enter("on"); }

 private:
  // Taking the string by value copies it into the coroutine's frame; a reference to the caller's
  // temporary would dangle after the first wait. The loop yields before it first reads the flag,
  // so a routine lasts at least one frame.
  engine::Routine Enter(std::string what) {
    journal.push_back("enter " + what);
    do {
      co_await engine::NextFrame{};
    } while (!_isNewState);
    journal.push_back("leave " + what);
  }
  static const game::StateRunner<Lamp>::NamedState kRoutines[];
};

// Broken has no routine on purpose.
const game::StateRunner<Lamp>::NamedState Lamp::kRoutines[] = {{"OnOff", &Lamp::OnOff},
                                                               {"OnOn", &Lamp::OnOn}};

void Lamp::Awake() {
  StartRoutine(game::StateRunner<Lamp>::Run(*this, kRoutines));
}

DASHPILE_COMPONENT(Lamp)

using Journal = std::vector<std::string>;

TEST(StateRunner, RunsTheRoutineNamedAfterTheStateAndSwitchesWithinOneFrame) {
  engine::World world;
  auto* lamp = world.CreateObject("Lamp")->AddComponent<Lamp>();
  EXPECT_EQ(lamp->journal, Journal{"enter off"}) << "the first state starts at creation";
  EXPECT_FALSE(lamp->_isNewState);
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_NEAR(lamp->stateTime, 0.2f, 1e-6);

  lamp->SetState(Lamp::State::On);
  EXPECT_EQ(lamp->stateTime, 0);
  EXPECT_TRUE(lamp->_isNewState);
  world.Frame(0.1f);
  EXPECT_EQ(lamp->journal, (Journal{"enter off", "leave off", "enter on"}));
  EXPECT_FALSE(lamp->_isNewState) << "the runner clears the flag when it starts the new routine";

  // Setting the state it is in starts its routine afresh.
  lamp->SetState(Lamp::State::On);
  world.Frame(0.1f);
  EXPECT_EQ(lamp->journal.back(), "enter on");
  // The five entries are enter off, leave off, enter on, leave on, enter on: setting On again ends
  // the running routine before a new one starts.
  EXPECT_EQ(lamp->journal.size(), 5u);
}

TEST(StateRunner, AStateWithoutARoutineHoldsUntilTheNextState) {
  engine::World world;
  auto* lamp = world.CreateObject("Lamp")->AddComponent<Lamp>();
  lamp->SetState(Lamp::State::Broken);
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_EQ(lamp->journal, (Journal{"enter off", "leave off"}));
  EXPECT_EQ(lamp->currentState, Lamp::State::Broken);
  lamp->SetState(Lamp::State::On);
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_EQ(lamp->journal, (Journal{"enter off", "leave off", "enter on"}));
}

TEST(StateRunner, StopsWithItsObject) {
  engine::World world;
  engine::Object* obj = world.CreateObject("Lamp");
  auto* lamp = obj->AddComponent<Lamp>();
  obj->SetActive(false);
  lamp->SetState(Lamp::State::On);
  for (int i = 0; i < 3; ++i) world.Frame(0.1f);
  // "enter off" was written at creation, before the object was switched off; neither "leave off"
  // nor "enter on" may follow it.
  EXPECT_EQ(lamp->journal, Journal{"enter off"});
}

}  // namespace
