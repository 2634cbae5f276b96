/*
 * Copies the garage's current state into the caption every late update, so the garage never has to
 * announce a change of car or lock sign.
 */
#include "screens/GarageCaption.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Text.h"
#include "screens/CarNames.h"
#include "screens/GarageCar.h"
#include "screens/GarageScene.h"

namespace game {

std::string GarageCaption::CurrentName() const {
  const GarageScene* g = garage.Get();
  const GarageCar* car = g ? g->CurrentCar() : nullptr;
  // No current car gives an empty name, which also clears the text.
  if (!car) return {};
  return CarName(car->Owner().Name(), car->Owner());
}

void GarageCaption::LateUpdate() {
  const GarageScene* g = garage.Get();
  if (!g) return;
  if (carName) carName->text = CurrentName();
  // An unset lock sign counts as hidden.
  if (lockHint) lockHint->SetActive(g->lockImage && g->lockImage->ActiveSelf());
}

void GarageCaption::Fields(engine::FieldList<GarageCaption>& f) {
  f.Add("garage", &GarageCaption::garage).Add("carName", &GarageCaption::carName);
  f.Add("lockHint", &GarageCaption::lockHint);
}

DASHPILE_COMPONENT(GarageCaption)

}  // namespace game
