/*
 * Start keeps the stored best score and hides the banners; LateUpdate then measures the run
 * against that kept value and shows each banner through Show, whose flags stop a second showing.
 * An open result takes precedence: it hides the banners and ends the frame's work.
 */
#include "screens/RunMoments.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/UiTween.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "vehicle/vehicleController.h"

namespace game {

using State = vehicleController::State;

void RunMoments::Start() {
  engine::World& world = GetWorld();
  if (!playerCar) playerCar = world.FindFirst<vehicleController>();
  if (!uiManager) uiManager = world.FindFirst<UIManager>();
  // Read once, so a later write to the stored best cannot raise the mark this run is measured
  // against.
  bestBefore_ = engine::StoreOf(world).GetInt(StageManager::kBestScore);
  HideAll();
}

void RunMoments::HideAll() {
  Hide(stageClearBanner);
  Hide(newBestBanner);
  Hide(newBestOnClearBanner);
}

bool RunMoments::DriveOver() const {
  const State s = playerCar->currentState;
  return s == State::Crash || s == State::Explosion || s == State::Dead;
}

void RunMoments::LateUpdate() {
  if (!playerCar) playerCar = GetWorld().FindFirst<vehicleController>();
  if (!playerCar) return;
  if (uiManager && uiManager->ResultOn()) {
    HideAll();
    return;
  }
  const bool clear = playerCar->isFinish;
  if (clear) Show(stageClearBanner, clearShown_);
  // Summed in 64 bits so that two large scores cannot overflow.
  const std::int64_t running = std::int64_t(StageManager::score) + StageManager::distanceScore;
  // Equalling the best is not enough: 500 against 500 shows nothing. Both new-best banners share
  // bestShown_, so a run gets one or the other.
  if (DriveOver() && running > bestBefore_)
    Show(clear && newBestOnClearBanner ? newBestOnClearBanner : newBestBanner, bestShown_);
}

void RunMoments::Show(engine::Ref<engine::UiTween>& banner, bool& shown) {
  if (shown || !banner) return;
  shown = true;
  banner->Owner().SetActive(true);
  banner->Play();
}

void RunMoments::Hide(engine::Ref<engine::UiTween>& banner) {
  if (banner) banner->Owner().SetActive(false);
}

void RunMoments::Fields(engine::FieldList<RunMoments>& f) {
  using C = RunMoments;
  f.Add("stageClearBanner", &C::stageClearBanner).Add("newBestBanner", &C::newBestBanner);
  f.Add("newBestOnClearBanner", &C::newBestOnClearBanner);
  f.Add("playerCar", &C::playerCar).Add("uiManager", &C::uiManager);
}

DASHPILE_COMPONENT(RunMoments)

}  // namespace game
