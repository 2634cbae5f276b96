#pragma once
// A figure waiting on the road for the car. It shows a random model of its own rig and plays a
// random idle; the car turns it into a rider showing the same character when it touches it.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace game {

class CharacterList;

class Passenger : public engine::Component {
 public:
  engine::Ref<CharacterList> characterList;  // the figure's own rig
  int selectedCharacter = 0;                 // the model shown, chosen at start
  engine::Ref<engine::Animator> animator;

  void Start() override;

  static void Fields(engine::FieldList<Passenger>& f);
};

}  // namespace game
