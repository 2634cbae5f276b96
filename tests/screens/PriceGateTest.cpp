// A gold button the player cannot pay: the continue offer with too little gold in the bank
// dims its price and answers a tap with a shake and "not enough gold", charging nothing; with
// the gold there it stays plain and the same tap pays.
#include <gtest/gtest.h>

#include "economy/Shop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/PriceGate.h"
#include "tests/support/ShippedGame.h"

namespace {

struct Offer {
  long goldAfterTap;
  std::string panelAfterTap;
  float priceAlpha;
  bool shook, said;
};

// Plays one heart's run at a busy level with the finger held until the continue is offered,
// then taps CONTINUE.
Offer TapContinueWith(long gold) {
  shipped::Game game(shipped::Start("gate-" + std::to_string(gold))
                         .Level(12)
                         .Gold(gold)
                         .Set("vehicleController.life=1"));
  game.Frames(10);
  game.Tap({270, 300});
  game.Press({270, 300});
  EXPECT_TRUE(game.RunUntil([&] { return game.Panel() == "saveMeUI"; }, 60 * 90))
      << "no continue offer";
  game.Release();
  game.Frames(5);
  engine::Object& button = game.Object("UI/SaveMeUI/CoinContinue");
  auto* gate = button.GetComponent<game::PriceGate>();
  EXPECT_NE(gate, nullptr);
  Offer o{};
  if (!gate) return o;
  o.priceAlpha = gate->priceText->color.a;
  game.TapButton(*button.GetComponent<engine::Button>());
  o.shook = gate->Shaking() > 0;
  o.said = gate->MessageShown();
  o.goldAfterTap = game.Shop().GetGold();
  o.panelAfterTap = game.Panel();
  return o;
}

TEST(NotEnoughGold, TheContinueSaysSoAndChargesNothingWhenTheGoldIsShort) {
  const Offer shortOf = TapContinueWith(50);
  EXPECT_LT(shortOf.priceAlpha, 0.5f) << "the price looks payable";
  EXPECT_TRUE(shortOf.shook);
  EXPECT_TRUE(shortOf.said) << "no \"not enough gold\"";
  EXPECT_EQ(shortOf.goldAfterTap, 50);
  EXPECT_EQ(shortOf.panelAfterTap, "saveMeUI");

  const Offer paid = TapContinueWith(250);
  EXPECT_EQ(paid.priceAlpha, 1.0f);
  EXPECT_FALSE(paid.shook);
  EXPECT_FALSE(paid.said);
  EXPECT_EQ(paid.goldAfterTap, 50);
  EXPECT_EQ(paid.panelAfterTap, "inGameUI");
}

}  // namespace
