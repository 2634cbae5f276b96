/*
 * Registers a reminder's delay parts and its two texts under their names in the engine's field
 * list.
 */
#include "services/LocalNotice.h"

#include "engine/core/ComponentType.h"

namespace game {

void LocalNotice::Fields(engine::FieldList<LocalNotice>& f) {
  f.Add("hours", &LocalNotice::hours)
      .Add("minutes", &LocalNotice::minutes)
      .Add("seconds", &LocalNotice::seconds)
      .Add("title", &LocalNotice::title)
      .Add("text", &LocalNotice::text);
}

DASHPILE_COMPONENT(LocalNotice)

}  // namespace game
