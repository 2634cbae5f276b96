#pragma once
// The stage-clear prize panel: after a finished level it fills a bar toward the next prize car
// (five levels a prize) and, when the bar is full, offers to unlock the car by a rewarded video
// or to let it go. The prize car stands on the gift screen's display meanwhile.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "services/RewardPayouts.h"

namespace engine {
class Slider;
}

namespace game {

class OtherScenes;
class Shop;
class StageManager;
class UIManager;
class WinACarScene;

class PrizeUI : public engine::Component, public PrizePayout {
 public:
  engine::Ref<engine::Slider> clearSlider;
  engine::Ref<engine::Object> nextButton, unlockButton, loseItButton;
  float animTime = 1;
  float loseItTime = 2;
  engine::Ref<engine::Object> unlockMsg;
  engine::Ref<WinACarScene> winACarScene;
  engine::Ref<OtherScenes> otherScenes;

  // Set up for the level just finished; the stage calls it right before selecting the panel.
  void Init();
  // The rewarded video for the prize was watched: own and select the car, then restart.
  void SuccessUnlock() override;
  // Let the prize go: the car is still owned, another prize is drawn, then restart.
  void LoseIt();
  // The continue button: the next run.
  void Next();

  // --- the panel's state (the trace, tests) ---
  float StartValue() const { return startValue; }
  float EndValue() const { return endValue; }
  bool IsComplete() const { return isComplete; }

  static constexpr int kLevelsPerPrize = 5;
  static constexpr float kStep = 1.0f / kLevelsPerPrize;

  void Update() override;

  static void Fields(engine::FieldList<PrizeUI>& f);

 private:
  void FindScene();
  int CheckedPrizeIndex();

  engine::Ref<StageManager> stageManager;
  engine::Ref<UIManager> uiManager;
  engine::Ref<Shop> shop;
  float startValue = 0, endValue = 0;
  float time = 0;
  bool isComplete = false;
  bool successUnlock = false;
};

}  // namespace game
