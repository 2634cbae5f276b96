#pragma once
// Marks one character model: whether it takes the female death cries.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class CharacterInfo : public engine::Component {
 public:
  bool isGirl = false;

  static void Fields(engine::FieldList<CharacterInfo>& f) {
    f.Add("isGirl", &CharacterInfo::isGirl);
  }
};

}  // namespace game
