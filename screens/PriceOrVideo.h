#pragma once
// One face for an offer button that is paid either in gold or with a rewarded video: the
// price (a coin and an amount) shows only while the video badge does not and the amount is
// not empty, so the button never shows both ways to pay, nor an empty price at the maximum.
// It runs after the frame's updates, so it follows whatever set the badge and the amount.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class PriceOrVideo : public engine::Component {
 public:
  engine::Ref<engine::Object> price;       // the price's group (coin and amount)
  engine::Ref<engine::Text> amount;        // the amount, empty when there is nothing to pay
  engine::Ref<engine::Object> videoBadge;  // shown while the offer is a rewarded video

  void LateUpdate() override;

  static void Fields(engine::FieldList<PriceOrVideo>& f);
};

}  // namespace game
