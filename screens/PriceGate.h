#pragma once
// The answer of a gold button the player cannot pay for. While the stored gold is short of the
// price shown on the button, the price is dimmed; a tap on the button then shakes it, shows a
// "not enough gold" line for a moment and, where the screen has another way to the prize (a
// video button), bumps that one. `Tapped` is the last of the button's calls; it judges the
// gold as the button showed it before the tap (at the last update), not after the purchase
// the button's own call has just made.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Shop;

class PriceGate : public engine::Component {
 public:
  engine::Ref<engine::Text> priceText;       // the price as the button shows it
  engine::Ref<engine::Object> shortMessage;  // "not enough gold", shown for `messageSeconds`
  engine::Ref<engine::Object> moreGold;      // the other way to the prize: hops on a short tap
  engine::Color dimColor{1, 1, 1, 0.4f};     // the price's colour while the gold is short
  float shakeSeconds = 0.35f;
  float shakePixels = 14;
  float messageSeconds = 1.2f;

  // The price shown (a whole number on `priceText`), or -1 when it shows none.
  int Price() const;
  // The stored gold pays the price shown.
  bool Affordable() const;
  // A tap on the button: when the price showed as more than the gold, the shake, the line and
  // the bump start.
  void Tapped();
  // Seconds of the shake and of the line still to go (0 when still).
  float Shaking() const { return shakeLeft_; }
  bool MessageShown() const;

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<PriceGate>& f);

 private:
  Shop* FindShop() const;

  engine::Color priceColor_{1, 1, 1, 1};
  bool haveColor_ = false;
  bool shownShort_ = false;  // the price showed dimmed at the last update
  engine::Vec2 home_{0, 0};
  engine::Vec2 moreGoldHome_{0, 0};
  float shakeLeft_ = 0, messageLeft_ = 0;
};

}  // namespace game
