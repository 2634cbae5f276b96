#pragma once
// The big moments of a run, shown while the stack is still flying rather than only on the
// result: "stage clear" as the car crosses the end line, "new best" as the run's score goes
// past the best score kept before it. Each banner pops in once a run and gives way to the
// result panel. A new best after a clear has a banner of its own, placed with stage clear's
// (the HUD is still up then), where the one after a crash keeps clear of the continue offer.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class UiTween;
}

namespace game {

class vehicleController;
class UIManager;

class RunMoments : public engine::Component {
 public:
  engine::Ref<engine::UiTween> stageClearBanner, newBestBanner, newBestOnClearBanner;
  // Found in the scene when left empty.
  engine::Ref<vehicleController> playerCar;
  engine::Ref<UIManager> uiManager;

  void Start() override;
  // After the frame's updates: a result opened this frame already sends the banners away.
  void LateUpdate() override;

  static void Fields(engine::FieldList<RunMoments>& f);

 private:
  void Show(engine::Ref<engine::UiTween>& banner, bool& shown);
  void Hide(engine::Ref<engine::UiTween>& banner);
  void HideAll();
  bool DriveOver() const;

  std::int64_t bestBefore_ = 0;
  bool clearShown_ = false, bestShown_ = false;
};

}  // namespace game
