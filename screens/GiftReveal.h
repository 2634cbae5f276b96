#pragma once
// The gift's moment. When a gift opens, the box first shakes harder and harder for
// `buildUpSeconds` with the prize still inside, then bursts: the box goes, the opening effect
// plays, and the prize pops up to its size with its name and what it is ("NEW RIDER", "NEW
// CAR") over it, its stars and the ride-it offer. With no prize on show (the box closed
// again) the name, the kind and the star row are hidden, so nothing of the last prize stays
// over the box. A car put on show without opening a gift (the stage-clear prize) gets its
// name at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class WinACarScene;

class GiftReveal : public engine::Component {
 public:
  engine::Ref<WinACarScene> gift;
  engine::Ref<engine::Object> stars;    // the prize's star row
  engine::Ref<engine::Object> caption;  // the kind and the name
  engine::Ref<engine::Text> kind;
  engine::Ref<engine::Text> prizeName;
  engine::Ref<engine::Object> dialog;   // the ride-it offer, held back until the burst
  std::vector<std::string> characterNames;  // by character number
  float buildUpSeconds = 0.9f;
  float shakeDegrees = 14;
  float shakeHertz = 7;
  float popSeconds = 0.25f;

  enum class Phase { Idle, BuildUp, Pop, Shown };
  Phase CurrentPhase() const { return phase_; }
  // The name the prize on show goes by ("" with none).
  std::string PrizeName() const;

  void LateUpdate() override;

  static void Fields(engine::FieldList<GiftReveal>& f);

 private:
  void Begin(engine::Object& item);
  void Burst(engine::Object& item);
  void ShowCaption(bool shown);
  void ShowEffects(bool shown);

  engine::Ref<engine::Object> item_;  // the prize seen at the last update
  engine::Quat boxTurn_{1, 0, 0, 0};
  engine::Vec3 itemScale_{1, 1, 1};
  Phase phase_ = Phase::Idle;
  float elapsed_ = 0;
};

}  // namespace game
