/*
 * Recomputes the price's visibility from scratch each frame and keeps no state; an unset badge
 * counts as no video, and an unset amount as something to pay.
 */
#include "screens/PriceOrVideo.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Text.h"

namespace game {

void PriceOrVideo::LateUpdate() {
  if (!price) return;
  const bool video = videoBadge && videoBadge->ActiveSelf();
  const bool nothingToPay = amount && amount->text.empty();
  price->SetActive(!video && !nothingToPay);
}

void PriceOrVideo::Fields(engine::FieldList<PriceOrVideo>& f) {
  f.Add("price", &PriceOrVideo::price).Add("amount", &PriceOrVideo::amount);
  f.Add("videoBadge", &PriceOrVideo::videoBadge);
}

DASHPILE_COMPONENT(PriceOrVideo)

}  // namespace game
