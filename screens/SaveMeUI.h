#pragma once
// The continue panel's countdown: the whole seconds left as a number and a ring that fills
// through each second, counting from the moment the panel is shown. The panel does not close
// itself: the UI manager replaces it by the result or, after a paid continue, the in-run panel.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SaveMeUI : public engine::Component {
 public:
  engine::Ref<engine::Image> timerImage;  // radial fill: how much of this second has passed
  engine::Ref<engine::Text> timerText;
  float countTime = 1;  // seconds
  engine::Ref<engine::Object> dragFly;

  // How often the panel has been set up in this process (its finger hint shows twice).
  static int showReleaseFingerCount;

  // Starts the countdown from its full length.
  void Init() { time = countTime; }
  // Seconds left; below 0 once the count has run out.
  float TimeLeft() const { return time; }
  // The number on the panel: the whole seconds left, never below 0.
  int Shown() const;

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<SaveMeUI>& f);

 private:
  float time = 0;
  int curTimeInt = -1;
};

}  // namespace game
