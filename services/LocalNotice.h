#pragma once
// One reminder the game schedules while it is in the background: a title, a text and how
// long after the focus was lost it is due.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class LocalNotice : public engine::Component {
 public:
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  std::string title;
  std::string text;

  static void Fields(engine::FieldList<LocalNotice>& f);
};

}  // namespace game
