#pragma once
// The in-run display's hints: the two steering arrows fade out over the first seconds the
// panel is shown, and the finger hints appear only in the first two runs after the app starts.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace game {

class InGameUI : public engine::Component {
 public:
  engine::Ref<engine::Image> left, right;     // steering hint arrows
  engine::Ref<engine::Object> releaseFinger;  // hidden after 3 s
  engine::Ref<engine::Object> dragFly;

  // How often the panel has been set up in this process.
  static int showReleaseFingerCount;

  // Seconds the panel has been shown since the scene loaded.
  float ShownTime() const { return curTime; }

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<InGameUI>& f);

 private:
  float curTime = 0;
};

}  // namespace game
