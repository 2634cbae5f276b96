/*
 * Gives the waiting figure a random look and a random clip once, at start, skipping whichever half
 * has no rig or animator.
 */
#include "riders/Passenger.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "riders/CharacterList.h"

namespace game {

void Passenger::Start() {
  if (characterList) {
    // The number is kept in the field, so it can be read later to show the same character
    // elsewhere.
    selectedCharacter = GetRandom().Range(0, characterList->ModelCount());
    characterList->ChangeCharacter(selectedCharacter);
  } else {
    engine::LogLine("Passenger '", Owner().Path(), "' has no characterList: it shows no one");
  }
  if (!animator) return;
  animator->poseOnlyToDraw = true;  // the waiting figure is only drawn; its box is the trigger
  const auto& clips = animator->Clips();
  // An empty list leaves nothing to draw from; a null entry drawn below plays nothing.
  if (clips.empty()) return;
  const auto& idle = clips[GetRandom().Range(0, static_cast<int>(clips.size()))];
  if (idle) animator->Play(idle->name);
}

void Passenger::Fields(engine::FieldList<Passenger>& f) {
  f.Add("characterList", &Passenger::characterList);
  f.Add("selectedCharacter", &Passenger::selectedCharacter);
  f.Add("animator", &Passenger::animator);
}

DASHPILE_COMPONENT(Passenger)

}  // namespace game
