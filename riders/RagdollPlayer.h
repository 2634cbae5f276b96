#pragma once
// A rider: the figure on the car roof (or on a display car). It picks which character its rigs
// show, connects its bone relays to the car, numbers the characters of all its rigs, and runs
// a three-state machine whose Jump carries it in a straight line onto another rider in half a
// second.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "game/StateRunner.h"

namespace game {

class CharacterList;
class CharacterInfo;
class vehicleController;

class RagdollPlayer : public engine::Component {
 public:
  enum class State { Ready = 0, Jump = 1, Run = 2 };

  // Rig 0's models are characters 0..n0-1, rig 1's follow on, and so on.
  std::vector<engine::Ref<CharacterList>> characterLists;
  int passengerCharacter = 0;  // a passenger's number plus this is its number here
  engine::Ref<CharacterList> selectedCharacterList;
  State currentState = State::Ready;
  bool _isNewState = true;
  float stateTime = 0;                          // seconds since the state was entered
  engine::Vec3 beginPos{0, 0, 0};               // where a jump starts, world units
  engine::Ref<engine::Object> exRagdollPlayer;  // the rider a jump lands on
  float ragdollHeight = 0;                      // how far above exRagdollPlayer a jump ends
  engine::Ref<vehicleController> vehicle;       // the car that takes the landed rider

  void SetState(State newState);
  void JumpTo(engine::Vec3 begin, engine::Object* toPlayer, float height,
              vehicleController* _vehicle);
  int GetCharacterCount() const;
  // Stops the ragdoll of every rig (display riders stand still).
  void DisableAnimation();
  // Shows character `index`; returns its info, or null (and shows nothing) for a number no rig
  // holds.
  CharacterInfo* ChangeCharacter(int index);
  void ChangeToSelectedCharacter();
  // Shows a passenger's look without making it the rider's chosen character.
  void ChangeToPassengerCharacter(int index);
  // Every bone relay of every rig reports to `car` from now on, copies included.
  void ConnectWithVehicle(vehicleController* car);
  int SelectedCharacter() const { return selectedCharacter; }

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<RagdollPlayer>& f);
  static const char* StateName(State s);

 private:
  static const StateRunner<RagdollPlayer>::NamedState kStateRoutines[];

  engine::Routine RunStates();
  engine::Routine OnReady();
  engine::Routine OnJump();
  engine::Routine OnRun();
  void Land(engine::Vec3 landing);

  int selectedCharacter = 0;
};

}  // namespace game

template <>
inline constexpr int engine::kEnumCount<game::RagdollPlayer::State> = 3;
