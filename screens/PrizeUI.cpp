/*
 * Init turns the finished level into the bar's start and end fractions and puts the prize car on
 * display. Update then runs a clock that moves the bar between the two and afterwards shows either
 * the continue button or the unlock offer. SuccessUnlock, LoseIt and Next settle the prize with
 * the shop where needed and end in a stage restart. Init has to run before each showing, since it
 * resets the clock and the successUnlock flag that Update reads.
 */
#include "screens/PrizeUI.h"

#include <algorithm>

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "game/Show.h"
#include "screens/OtherScenes.h"
#include "screens/UIManager.h"
#include "screens/WinACarScene.h"
#include "stage/StageManager.h"

namespace game {

void PrizeUI::FindScene() {
  engine::World& world = GetWorld();
  if (!stageManager) stageManager = world.FindFirst<StageManager>(true);
  if (!uiManager) uiManager = world.FindFirst<UIManager>(true);
  if (!shop) shop = world.FindFirst<Shop>(true);
  if (!winACarScene) winACarScene = world.FindFirst<WinACarScene>(true);
  if (!otherScenes) otherScenes = world.FindFirst<OtherScenes>(true);
}

void PrizeUI::Init() {
  FindScene();
  // Five levels fill one prize: levels 1-5 the first, 6-10 the next.
  const int level = stageManager ? stageManager->level : 1;
  // The level's place in its group of five, counted from 0; adding the group size before the
  // second remainder keeps it within 0-4 even for a level of 0 or below. Level 7 gives 1, so the
  // bar runs from 0.2 to 0.4; level 10 gives 4, which completes the prize.
  const int a = ((level - 1) % kLevelsPerPrize + kLevelsPerPrize) % kLevelsPerPrize;
  startValue = kStep * static_cast<float>(a);
  endValue = startValue + kStep;
  isComplete = a == kLevelsPerPrize - 1;
  time = 0;
  successUnlock = false;
  for (engine::Object* o :
       {unlockButton.Get(), loseItButton.Get(), nextButton.Get(), unlockMsg.Get()})
    SetActiveIfSet(o, false);
  const int prize = CheckedPrizeIndex();
  if (otherScenes) otherScenes->ChangeToWinACarScene();
  if (winACarScene) winACarScene->ShowCar(prize);
}

// A stored prize that no car holds (a save from a build with more cars, a damaged store)
// would show nothing and could never be won: it is drawn again first.
int PrizeUI::CheckedPrizeIndex() {
  if (!shop) return 0;
  int prize = shop->GetPrizeIndex();
  if (prize < 0 || prize >= shop->GetCarCount()) {
    engine::LogLine("PrizeUI: the stored prize ", prize, " is no car number; drawing another");
    shop->FindNextPrize();
    prize = shop->GetPrizeIndex();
  }
  return prize;
}

void PrizeUI::Update() {
  // An animTime of 0 or less puts the bar at its end at once instead of dividing by zero.
  const float t = animTime > 0 ? std::clamp(time / animTime, 0.0f, 1.0f) : 1.0f;
  if (clearSlider) clearSlider->SetValue(startValue + (endValue - startValue) * t);
  time += GetTime().deltaTime;
  if (time <= animTime) return;
  if (!isComplete || successUnlock) {
    SetActiveIfSet(nextButton, true);
    return;
  }
  SetActiveIfSet(unlockMsg, true);
  SetActiveIfSet(unlockButton, true);
  // loseItTime counts from Init, as animTime does, not from the offer's appearance: with the
  // defaults 2 and 1 this button follows the unlock button by about a second.
  SetActiveIfSet(loseItButton, time > loseItTime);
}

void PrizeUI::SuccessUnlock() {
  FindScene();
  // Without the flag, an Update that still runs before the restart would show the unlock button
  // again.
  successUnlock = true;
  SetActiveIfSet(unlockButton, false);
  SetActiveIfSet(loseItButton, false);
  SetActiveIfSet(unlockMsg, true);
  if (shop) shop->UnlockPrize(true);
  if (stageManager) stageManager->Restart();
}

void PrizeUI::LoseIt() {
  FindScene();
  if (shop) {
    shop->UnlockPrize(false);
    shop->FindNextPrize();
  }
  if (stageManager) stageManager->Restart();
}

void PrizeUI::Next() {
  FindScene();
  if (stageManager) stageManager->Restart();
}

void PrizeUI::Fields(engine::FieldList<PrizeUI>& f) {
  using C = PrizeUI;
  f.Add("clearSlider", &C::clearSlider).Add("nextButton", &C::nextButton);
  f.Add("unlockButton", &C::unlockButton).Add("loseItButton", &C::loseItButton);
  f.Add("stageManager", &C::stageManager).Add("uiManager", &C::uiManager).Add("shop", &C::shop);
  f.Add("startValue", &C::startValue).Add("endValue", &C::endValue).Add("time", &C::time);
  f.Add("animTime", &C::animTime).Add("loseItTime", &C::loseItTime);
  f.Add("isComplete", &C::isComplete).Add("unlockMsg", &C::unlockMsg);
  f.Add("successUnlock", &C::successUnlock);
  f.Add("winACarScene", &C::winACarScene).Add("otherScenes", &C::otherScenes);
  f.Method("SuccessUnlock", &C::SuccessUnlock).Method("LoseIt", &C::LoseIt);
  f.Method("Next", &C::Next);
}

DASHPILE_COMPONENT(PrizeUI)

}  // namespace game
