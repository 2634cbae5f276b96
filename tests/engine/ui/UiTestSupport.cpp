/*
 * Records on each update whether the pointer went down or up and whether a UI control is selected.
 */
#include "UiTestSupport.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/EventSystem.h"

namespace uitest {

void UiProbe::Update() {
  sawDown.push_back(GetInput().PointerWentDown());
  sawUp.push_back(GetInput().PointerWentUp());
  uiSelected.push_back(engine::IsUiControlSelected(GetWorld()));
}

DASHPILE_COMPONENT(UiProbe)

}  // namespace uitest
