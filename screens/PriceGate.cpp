/*
 * Compares the price read from the button's own text with the stored gold at each update, dims the
 * price when the gold falls short and remembers that result. Tapped reads only the remembered
 * result and starts two timers, which Update counts down to move the button and hide the message.
 * Start has to record the resting positions first, as the shake offsets are measured from them.
 */
#include "screens/PriceGate.h"

#include <cmath>
#include <cstdlib>

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr float kShakeHertz = 18;  // side to side
constexpr float kHopPixels = 12;   // the other way's hop

engine::RectTransform* RectOf(engine::Object* o) {
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

Shop* PriceGate::FindShop() const {
  return GetWorld().FindFirst<Shop>(true);
}

int PriceGate::Price() const {
  // strtol would turn empty text into a price of 0, so it is ruled out first.
  if (!priceText || priceText->text.empty()) return -1;
  char* end = nullptr;
  const long v = std::strtol(priceText->text.c_str(), &end, 10);
  // Anything after the digits voids the price, so "1,250" gives -1 and not 1; the upper limit also
  // keeps the value within int.
  if (*end != '\0' || v < 0 || v > 1000000000) return -1;
  return int(v);
}

bool PriceGate::Affordable() const {
  const int price = Price();
  const Shop* shop = FindShop();
  // With no readable price or no shop the answer is yes, so the button is not dimmed.
  return price < 0 || !shop || shop->GetGold() >= price;
}

bool PriceGate::MessageShown() const {
  return shortMessage && shortMessage->ActiveSelf();
}

void PriceGate::Start() {
  if (auto* r = RectOf(&Owner())) home_ = r->anchoredPosition;
  if (auto* r = RectOf(moreGold.Get())) moreGoldHome_ = r->anchoredPosition;
  if (shortMessage) shortMessage->SetActive(false);
}

void PriceGate::Tapped() {
  if (!shownShort_) return;
  shakeLeft_ = shakeSeconds;
  messageLeft_ = messageSeconds;
  if (shortMessage) shortMessage->SetActive(true);
}

void PriceGate::Update() {
  // Saved once, before the first dimming, or the dimmed colour could be taken for the normal one.
  if (priceText && !haveColor_) {
    priceColor_ = priceText->color;
    haveColor_ = true;
  }
  shownShort_ = !Affordable();
  if (priceText) priceText->color = shownShort_ ? dimColor : priceColor_;
  // The panels stand over a paused or slowed game: their own movement runs on real time.
  const float dt = GetTime().unscaledDeltaTime;
  if (shakeLeft_ > 0) {
    shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
    // With 0.175 s of 0.35 left, fade is 0.5 and the sway stays within 7 of 14 pixels; at 0 left
    // both offsets are zero, so the parts end exactly at rest.
    const float fade = shakeSeconds > 0 ? shakeLeft_ / shakeSeconds : 0;
    const float phase = (shakeSeconds - shakeLeft_) * kShakeHertz * 6.2831853f;
    if (auto* r = RectOf(&Owner()))
      r->anchoredPosition = home_ + engine::Vec2(std::sin(phase) * shakePixels * fade, 0);
    if (auto* r = RectOf(moreGold.Get()))
      r->anchoredPosition = moreGoldHome_ + engine::Vec2(0, std::fabs(std::sin(phase / 3)) *
                                                                 kHopPixels * fade);
  }
  if (messageLeft_ > 0) {
    messageLeft_ -= dt;
    if (messageLeft_ <= 0 && shortMessage) shortMessage->SetActive(false);
  }
}

void PriceGate::Fields(engine::FieldList<PriceGate>& f) {
  using C = PriceGate;
  f.Add("priceText", &C::priceText).Add("shortMessage", &C::shortMessage);
  f.Add("moreGold", &C::moreGold).Add("dimColor", &C::dimColor);
  f.Add("shakeSeconds", &C::shakeSeconds, engine::AtLeast(0));
  f.Add("shakePixels", &C::shakePixels, engine::AtLeast(0));
  f.Add("messageSeconds", &C::messageSeconds, engine::AtLeast(0));
  f.Method("Tapped", &C::Tapped);
}

DASHPILE_COMPONENT(PriceGate)

}  // namespace game
