/*
 * Registers the display car component and lists its four data fields under their names for the
 * engine.
 */
#include "screens/GarageCar.h"

#include "engine/core/ComponentType.h"

namespace game {

void GarageCar::Fields(engine::FieldList<GarageCar>& f) {
  f.Add("speed", &GarageCar::speed).Add("rankStar", &GarageCar::rankStar);
  f.Add("locked", &GarageCar::locked).Add("selected", &GarageCar::selected);
}

DASHPILE_COMPONENT(GarageCar)

}  // namespace game
