// The result after the dial's bonus in the shipped scene: before the scene reloads, the gold
// the player will have counts up from the plain payout to the multiplied one and stays in
// view for a moment; what it shows last is what the store holds after the reload.
#include <gtest/gtest.h>

#include "economy/CoinCasino.h"
#include "economy/Shop.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/vehicleController.h"

namespace {

constexpr int kSecond = 60;

TEST(ResultGold, TheMultipliedGoldCountsUpAndShowsBeforeTheReload) {
  shipped::Game g(shipped::Start("banked").Level(6).Gold(200).Set("vehicleController.life=1"));
  g.Frames(10);
  g.Press({270, 480});
  ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "saveMeUI"; }, 60 * kSecond));
  g.Release();
  g.Frames(20);
  g.TapButton(*g.Object("UI/SaveMeUI/NoThanks").GetComponent<engine::Button>());
  // Past the interstitial (the game stands still under it) to the result's buttons.
  ASSERT_TRUE(g.RunUntil([&] { return g.Panel() == "resultUI" && g.Ui().ResultButtonsShown(); },
                         30 * kSecond));

  auto& casino = *g.Object("UI/ResultUI/Casino").GetComponent<game::CoinCasino>();
  ASSERT_GT(casino.winCoin, 0) << "a run that scored nothing shows no count";
  const long stored = g.Stored("Gold");
  casino.ButtonPressed();
  const long plain = stored + g.Shop().GetCurrentGold();
  const long multiplied = stored + g.Shop().GetCurrentGold() +
                          (long(casino.GetEarnCoin()) - casino.winCoin);
  ASSERT_GT(multiplied, plain) << "the dial stopped on no multiplier";
  casino.EarnCoin();  // the video's reward

  engine::Object& line = g.Object("UI/ResultUI/Casino/Banked");
  auto& amount = *g.Object("UI/ResultUI/Casino/Banked/Amount").GetComponent<engine::Text>();
  engine::Ref<game::StageManager> scene = &g.Stage();
  long first = -1, last = -1;
  int framesAtTheEnd = 0;
  bool rose = false;
  for (int f = 0; f < 3 * kSecond && scene.Get() == &g.Stage(); ++f) {
    g.Frames(1);
    if (scene.Get() != &g.Stage()) break;  // reloaded in this frame
    ASSERT_TRUE(line.ActiveInHierarchy()) << "the gold is not in view at frame " << f;
    const long shown = std::stol(amount.text);
    if (first < 0) first = shown;
    if (last >= 0 && shown < last) ADD_FAILURE() << "the count went down at frame " << f;
    rose = rose || (last >= 0 && shown > last);
    last = shown;
    if (shown == multiplied) ++framesAtTheEnd;
  }
  EXPECT_NE(scene.Get(), &g.Stage()) << "the scene did not reload";
  EXPECT_LT(first, multiplied);
  EXPECT_GE(first, plain);
  EXPECT_TRUE(rose) << "the gold jumped instead of counting";
  EXPECT_EQ(last, multiplied);
  EXPECT_GE(framesAtTheEnd, kSecond / 5) << "the multiplied gold was not shown for a moment";
  EXPECT_EQ(g.Stored("Gold"), multiplied);
}

}  // namespace
