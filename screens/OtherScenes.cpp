/*
 * Switches sub-screens in two parts: it turns the 3D stages on or off and asks the UI manager to
 * select the matching panel. Start first fills unset references from the manager, so the switches
 * can rely on them afterwards. The gift screen and the garage are also initialised afresh on each
 * visit.
 */
#include "screens/OtherScenes.h"

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "screens/GarageScene.h"
#include "screens/UIManager.h"
#include "screens/WinACarScene.h"

namespace game {

void OtherScenes::Start() {
  // Panels the scene leaves unset are the UI manager's own.
  if (!uiManager) uiManager = GetWorld().FindFirst<UIManager>(true);
  if (uiManager) {
    if (!winACarUI) winACarUI = uiManager->winACarUI;
    if (!garageUI) garageUI = uiManager->garageUI;
    if (!coinUI) coinUI = uiManager->coinUI;
  }
  // Both stages start hidden until a switch asks for one.
  ShowStages(false, false);
}

void OtherScenes::ShowStages(bool gift, bool garage) {
  if (winACarScene) winACarScene->SetActive(gift);
  if (garageScene) garageScene->SetActive(garage);
}

void OtherScenes::Select(engine::Object* panel) {
  if (uiManager) uiManager->SelectUI(panel);
}

void OtherScenes::ChangeToWinACarScene() {
  ShowStages(true, false);
  // The stage is already active when its Init runs; a stage that is unset or lacks the component
  // is skipped.
  if (auto* gift = winACarScene ? winACarScene->GetComponent<WinACarScene>() : nullptr)
    gift->Init();
  Select(winACarUI.Get());
}

void OtherScenes::ChangeToGarageScene() {
  ShowStages(false, true);
  Select(garageUI.Get());
  // Init runs after the panel is selected, on each entry, so the row is rebuilt each time.
  if (auto* garage = garageScene ? garageScene->GetComponent<GarageScene>() : nullptr)
    garage->Init();
}

void OtherScenes::ChangeToCoinScene() {
  ShowStages(false, false);
  Select(coinUI.Get());
}

void OtherScenes::ChangeToStageScene() {
  // The shop is looked up in the world about to be reloaded, so banking must come before
  // LoadScene.
  if (auto* shop = GetWorld().FindFirst<Shop>(true)) shop->ApplyCurrentGold();
  GetWorld().LoadScene(kGameScene);
}

void OtherScenes::ChangeToResultScene() {
  ShowStages(false, false);
  if (uiManager) Select(uiManager->resultUI.Get());
}

void OtherScenes::Fields(engine::FieldList<OtherScenes>& f) {
  using C = OtherScenes;
  f.Add("winACarScene", &C::winACarScene).Add("winACarUI", &C::winACarUI);
  f.Add("garageScene", &C::garageScene).Add("garageUI", &C::garageUI);
  f.Add("coinUI", &C::coinUI).Add("uiManager", &C::uiManager);
  f.Method("ChangeToWinACarScene", &C::ChangeToWinACarScene);
  f.Method("ChangeToGarageScene", &C::ChangeToGarageScene);
  f.Method("ChangeToCoinScene", &C::ChangeToCoinScene);
  f.Method("ChangeToStageScene", &C::ChangeToStageScene);
  f.Method("ChangeToResultScene", &C::ChangeToResultScene);
}

DASHPILE_COMPONENT(OtherScenes)

}  // namespace game
