/*
 * Keeps one running number for the characters of several rigs and moves the rider between states.
 * JumpTo stores the jump's data and sets the state; the driver routine started in Awake then runs
 * OnJump, which places the rider each frame by the clock that Update advances. Land ends the jump
 * by handing the shown rig's hip to the car, so a character should be chosen before the landing.
 */
#include "riders/RagdollPlayer.h"

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/StateRunner.h"
#include "riders/CharacterList.h"
#include "riders/RagdollCollider.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::NextFrame;
using engine::Object;
using engine::Routine;
using engine::Vec3;

using Runner = StateRunner<RagdollPlayer>;

// Each name must be "On" plus what StateName returns. A mismatch raises no error: the driver finds
// no routine and simply waits for the next state.
const Runner::NamedState RagdollPlayer::kStateRoutines[] = {
    {"OnReady", &RagdollPlayer::OnReady},
    {"OnJump", &RagdollPlayer::OnJump},
    {"OnRun", &RagdollPlayer::OnRun},
};

const char* RagdollPlayer::StateName(State s) {
  switch (s) {
    case State::Ready:
      return "Ready";
    case State::Jump:
      return "Jump";
    case State::Run:
      return "Run";
  }
  return "?";
}

void RagdollPlayer::SetState(State newState) {
  Runner::SetState(*this, newState);
}

// The state is set last, once all the fields OnJump reads are in place. Calling this during a jump
// restarts it from the new begin, since SetState zeroes the clock and raises the flag that ends
// the old routine.
void RagdollPlayer::JumpTo(Vec3 begin, Object* toPlayer, float height,
                           vehicleController* _vehicle) {
  exRagdollPlayer = toPlayer;
  vehicle = _vehicle;
  beginPos = begin;
  ragdollHeight = height;
  SetState(State::Jump);
}

int RagdollPlayer::GetCharacterCount() const {
  int count = 0;
  for (auto& rig : characterLists)
    if (rig) count += rig->ModelCount();
  return count;
}

void RagdollPlayer::DisableAnimation() {
  for (auto& rig : characterLists)
    if (rig && rig->boneHip) rig->boneHip->SetActive(false);
}

// Walks the rigs with a running total. With rigs of 3 and 2 models, number 4 skips the first rig
// and shows model 4 - 3 = 1 of the second. Number 5 fits neither: both rigs stay off, yet
// selectedCharacter becomes 5 and selectedCharacterList keeps its former rig. Empty rig references
// take up no numbers, as in GetCharacterCount.
CharacterInfo* RagdollPlayer::ChangeCharacter(int index) {
  selectedCharacter = index;
  for (auto& rig : characterLists)
    if (rig && rig->Owner().ActiveSelf()) rig->Owner().SetActive(false);

  CharacterInfo* result = nullptr;
  int before = 0;
  for (auto& ref : characterLists) {
    CharacterList* rig = ref.Get();
    if (!rig) continue;
    const int count = rig->ModelCount();
    if (index >= before && index < before + count) {
      if (!rig->Owner().ActiveSelf()) rig->Owner().SetActive(true);
      selectedCharacterList = rig;
      result = rig->ChangeCharacter(index - before);
    }
    before += count;
  }
  return result;
}

void RagdollPlayer::ChangeToSelectedCharacter() {
  ChangeCharacter(selectedCharacter);
}

void RagdollPlayer::ChangeToPassengerCharacter(int index) {
  // ChangeCharacter overwrites the choice, so it is saved and put back. selectedCharacterList is
  // not: it stays on the passenger's rig, whose hip Land needs.
  const int chosen = selectedCharacter;
  ChangeCharacter(index + passengerCharacter);
  selectedCharacter = chosen;
}

void RagdollPlayer::ConnectWithVehicle(vehicleController* car) {
  // Rigs that are switched off now must report too: a passenger copy may switch to one.
  for (auto& rig : characterLists) {
    if (!rig || !rig->boneHip) continue;
    // Links just the relays that exist now; bones added to a rig later need another call.
    for (auto* relay : rig->boneHip->GetComponentsInChildren<RagdollCollider>(true))
      relay->vehicle = car;
  }
}

void RagdollPlayer::Awake() {
  // Overwrites whatever was loaded into these fields, so the driver's first routine is OnReady.
  stateTime = 0;
  currentState = State::Ready;
  _isNewState = true;
  StartRoutine(RunStates());
}

void RagdollPlayer::Update() {
  stateTime += GetTime().deltaTime;
}

Routine RagdollPlayer::RunStates() {
  return Runner::Run(*this, kStateRoutines);
}

Routine RagdollPlayer::OnReady() {
  return Runner::WaitForNewState(*this);
}

Routine RagdollPlayer::OnRun() {
  return Runner::WaitForNewState(*this);
}

Routine RagdollPlayer::OnJump() {
  Owner().SetPosition(beginPos);
  co_await NextFrame{};
  while (!_isNewState) {
    Object* target = exRagdollPlayer.Get();
    if (!target) {
      engine::LogLine("RagdollPlayer '", Owner().Path(),
                      "': the rider it jumps onto is gone; it stops where it is");
      // Leaves without Land, so the rider keeps its parent and the car keeps its current ragdoll.
      SetState(State::Ready);
      co_return;
    }
    // Re-read every frame: the target rides on a moving car.
    const Vec3 landing = target->Position() + Vec3(0, ragdollHeight, 0);
    // Half a second covers the way: at 0.25 s t is 0.5, halfway, and from 0.5 s on the rider lands
    // exactly on the target point.
    const float t = 2 * stateTime;
    if (t >= 1) {
      Land(landing);
      co_return;
    }
    Owner().SetPosition(beginPos + engine::Clamp01(t) * (landing - beginPos));
    if (_isNewState) co_return;
    co_await NextFrame{};
  }
}

void RagdollPlayer::Land(Vec3 landing) {
  Owner().SetPosition(landing);
  // The rider becomes a sibling of the one it landed on, not its child. OnJump has just checked
  // that this target exists.
  Owner().SetParent(exRagdollPlayer->Parent(), true);
  // From here on RagdollCollider takes this rider for the top one.
  if (vehicle && selectedCharacterList) vehicle->ragdoll = selectedCharacterList->boneHip;
  SetState(State::Run);
}

void RagdollPlayer::Fields(engine::FieldList<RagdollPlayer>& f) {
  f.Add("characterLists", &RagdollPlayer::characterLists);
  f.Add("passengerCharacter", &RagdollPlayer::passengerCharacter);
  f.Add("selectedCharacter", &RagdollPlayer::selectedCharacter);
  f.Add("selectedCharacterList", &RagdollPlayer::selectedCharacterList);
  f.Add("currentState", &RagdollPlayer::currentState);
  f.Add("_isNewState", &RagdollPlayer::_isNewState);
  f.Add("stateTime", &RagdollPlayer::stateTime);
  f.Add("beginPos", &RagdollPlayer::beginPos);
  f.Add("exRagdollPlayer", &RagdollPlayer::exRagdollPlayer);
  f.Add("ragdollHeight", &RagdollPlayer::ragdollHeight);
  f.Add("vehicle", &RagdollPlayer::vehicle);
  f.Method("DisableAnimation", &RagdollPlayer::DisableAnimation);
  f.Method("ChangeToSelectedCharacter", &RagdollPlayer::ChangeToSelectedCharacter);
}

DASHPILE_COMPONENT(RagdollPlayer)

}  // namespace game
