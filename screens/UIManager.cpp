#include "screens/UIManager.h"

#include "economy/CoinCasino.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

float UIManager::adStartTime = 10000000;

void UIManager::SelectUI(engine::Object* selectUI) {
  exSelectedUI = selectedUI;
  selectedUI = selectUI;
  for (auto* panel : {&mainUI, &inGameUI, &pauseUI, &saveMeUI, &resultUI, &garageUI, &winACarUI,
                      &coinUI, &prizeUI})
    if (*panel) (*panel)->SetActive(false);
  if (selectUI) selectUI->SetActive(true);
}

void UIManager::Awake() {}
void UIManager::Start() {}
void UIManager::Update() {}

void UIManager::Fields(engine::FieldList<UIManager>& f) {
  using C = UIManager;
  f.Add("mainUI", &C::mainUI).Add("inGameUI", &C::inGameUI).Add("pauseUI", &C::pauseUI);
  f.Add("saveMeUI", &C::saveMeUI).Add("resultUI", &C::resultUI).Add("garageUI", &C::garageUI);
  f.Add("winACarUI", &C::winACarUI).Add("coinUI", &C::coinUI).Add("prizeUI", &C::prizeUI);
  f.Add("playerCar", &C::playerCar);
  f.Add("gameOverSE", &C::gameOverSE).Add("gameOverSE2", &C::gameOverSE2);
  f.Add("score1", &C::score1).Add("score2", &C::score2).Add("coinText", &C::coinText);
  f.Add("bestScore1", &C::bestScore1).Add("bestScore2", &C::bestScore2);
  f.Add("newBestScore", &C::newBestScore).Add("levelSlider", &C::levelSlider);
  f.Add("selectedUI", &C::selectedUI);
  f.Add("saveMeFreeButton", &C::saveMeFreeButton).Add("saveMeCoinButton", &C::saveMeCoinButton);
  f.Add("freeCoinButton", &C::freeCoinButton).Add("freeCoinButton2", &C::freeCoinButton2);
  f.Add("saveMeCoinText", &C::saveMeCoinText);
  f.Add("levelModeUI", &C::levelModeUI).Add("endlessModeUI", &C::endlessModeUI);
  f.Add("stageClear", &C::stageClear).Add("nextStageButton", &C::nextStageButton);
  f.Add("resultButtonUI", &C::resultButtonUI);
  f.Add("testStageText", &C::testStageText).Add("testStageSlider", &C::testStageSlider);
  f.Add("gameViews", &C::gameViews).Add("rank", &C::rank).Add("heart", &C::heart);
  f.Add("coinCasino", &C::coinCasino);
}

DASHPILE_COMPONENT(UIManager)

}  // namespace game
