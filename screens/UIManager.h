#pragma once
// The one component that decides which screen panel is shown. It keeps exactly one of the nine
// panels active, watches the player's car to open the continue offer on a crash and the result
// once the car has come to rest, keeps the score, best-score, gold, rank and heart displays
// current, starts the run on a tap on the title panel, and offers the operations the panels'
// buttons call. The stage and the scene switcher change panels only through it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "vehicle/vehicleController.h"

namespace engine {
class AudioClip;
class Store;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CoinCasino;
class Shop;
class StageManager;

class UIManager : public engine::Component {
 public:
  // --- the nine panels; exactly one is active after every switch ---
  engine::Ref<engine::Object> mainUI, inGameUI, pauseUI, saveMeUI, resultUI, garageUI, winACarUI,
      coinUI, prizeUI;

  engine::Ref<vehicleController> playerCar;
  std::shared_ptr<engine::AudioClip> gameOverSE, gameOverSE2;
  engine::Ref<engine::Text> score1, score2, coinText, bestScore1, bestScore2, newBestScore;
  engine::Ref<engine::Slider> levelSlider;
  engine::Ref<engine::Object> selectedUI;
  engine::Ref<engine::Object> saveMeFreeButton, saveMeCoinButton;
  engine::Ref<engine::Object> freeCoinButton, freeCoinButton2;
  engine::Ref<engine::Text> saveMeCoinText;
  engine::Ref<engine::Object> levelModeUI, endlessModeUI;
  engine::Ref<engine::Object> stageClear, nextStageButton;
  engine::Ref<engine::Object> restartButton;  // the result's retry, hidden when the level is cleared
  engine::Ref<engine::Text> currentLevel, nextLevel;  // the HUD's level, from the course laid
  engine::Ref<engine::Object> resultButtonUI;
  engine::Ref<engine::Text> testStageText;
  engine::Ref<engine::Slider> testStageSlider;
  std::vector<engine::Ref<engine::Object>> gameViews;
  engine::Ref<engine::Text> rank;
  std::vector<engine::Ref<engine::Object>> heart;
  engine::Ref<CoinCasino> coinCasino;

  // Time since the scene was loaded at which the result appeared; kept for the process.
  static float adStartTime;

  // --- operations (the panels' buttons call most of them) ---
  void SelectUI(engine::Object* selectUI);
  void SelectGameView();
  void NextGameView();
  void ChangeToResultScene();
  void PlayEndlessMode();
  void BackToEXScene();
  void NoThanks();
  void OnSaveMeFree();
  void OnSaveMeCoin(int newNeedCoin);
  void OnFreeCoin();
  void OnNeedCoin();
  void OnChangeTestStage();
  void StartTestStage();
  // The phone's back key (Escape on the desktop): pauses a run, resumes from the pause panel,
  // leaves the coin, garage and gift panels for the panel they were opened from.
  void Back();
  // The way back from the garage or the gift screen: to the result when it was opened from
  // there, otherwise a fresh start of the game scene.
  void LeaveSubPanel();
  // A cleared level: the stage-clear marker and the way on to the next level, in place of retry.
  void ShowStageClear();
  // The level being driven and the one after it, in the HUD.
  void ShowLevel(int level);

  // The field name of the panel shown ("mainUI", "inGameUI", ...), or "" when none is.
  std::string SelectedPanelName() const;
  // The field name of `panel` when it is one of the nine, else "".
  std::string PanelName(const engine::Object* panel) const;
  // Whether `panel` is one of the nine panels and is shown.
  bool IsShown(const engine::Ref<engine::Object>& panel) const;

  // The panel shown before the last switch, or null.
  engine::Object* PreviousUI() const { return exSelectedUI.Get(); }
  bool ResultOn() const { return resultOn; }
  bool ResultButtonsShown() const { return isGameEnd; }
  int CurrentView() const { return currentView; }

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<UIManager>& f);

 private:
  engine::Ref<StageManager> stageManager;
  engine::Ref<engine::Object> exSelectedUI;
  engine::Ref<Shop> shop;
  vehicleController::State state = vehicleController::State::Ready;
  bool isGameEnd = false;
  int currentView = 0;
  bool resultOn = false;
  bool offerDeclined = false;  // no-thanks was tapped on the continue offer

  void CheckCrash();
  bool OfferRunning() const;
  void CheckResult();
  void CheckResultButtons();
  void ShowHearts();
  void ShowTexts();
  void CheckStartTap();
  void ReadKeys();
  void SetShown(engine::Ref<engine::Object>& obj, bool shown);
  engine::Store& Store();
};

}  // namespace game
