#include "screens/PrizeUI.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Slider.h"

namespace game {

void PrizeUI::Init() {}
void PrizeUI::SuccessUnlock() {}
void PrizeUI::LoseIt() {}
void PrizeUI::Update() {}

void PrizeUI::Fields(engine::FieldList<PrizeUI>& f) {
  using C = PrizeUI;
  f.Add("clearSlider", &C::clearSlider).Add("nextButton", &C::nextButton);
  f.Add("unlockButton", &C::unlockButton).Add("loseItButton", &C::loseItButton);
  f.Add("animTime", &C::animTime).Add("loseItTime", &C::loseItTime);
  f.Add("unlockMsg", &C::unlockMsg);
  f.Method("SuccessUnlock", &C::SuccessUnlock).Method("LoseIt", &C::LoseIt);
}

DASHPILE_COMPONENT(PrizeUI)

}  // namespace game
