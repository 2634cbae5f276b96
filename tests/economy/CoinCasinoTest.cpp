// The coin casino: the arrow's swing on real time, the zone under it at and around each
// boundary, the label, the stopped arrow, and the bonus paid once into the pending gold, then
// banked with a reload of the scene one second later.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/CoinCasino.h"
#include "economy/Shop.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "services/ADManagerForThisGame.h"
#include "tests/support/VehicleScenario.h"

using game::CoinCasino;
namespace vs = vehiclescenario;

namespace {

TEST(CoinCasino, EachZoneStartsAtItsBoundary) {
  struct Case {
    float value;
    int pow;
  };
  const Case cases[] = {{0, 2},       {0.2999f, 2}, {0.3f, 3},    {0.3001f, 3},
                        {0.5999f, 3}, {0.6f, 4},    {0.6001f, 4}, {0.7999f, 4},
                        {0.8f, 5},    {0.8001f, 5}, {0.9999f, 5}, {1, 5}};
  for (const Case& c : cases) EXPECT_EQ(CoinCasino::ZoneOf(c.value), c.pow) << c.value;
}

// A scene file with the shop, an ad manager that grants videos at once, and the casino with
// its arrow, coin effect and label.
struct CasinoScene {
  CasinoScene() {
    const vs::Json casino = {{"type", "CoinCasino"},
                             {"arrow", "Casino/Arrow"},
                             {"coinParticle", "Casino/Coins"},
                             {"coinText", "Casino/Label"},
                             {"shop", "Shop"}};
    const vs::Json objects = {
        {{"name", "Shop"}, {"components", vs::Json::array({{{"type", "Shop"}}})}},
        {{"name", "Ads"},
         {"components",
          vs::Json::array({{{"type", "ADManagerForThisGame"}, {"isADEnable", false}}})}},
        {{"name", "Casino"},
         {"components", vs::Json::array({casino})},
         {"children",
          {{{"name", "Arrow"}},
           {{"name", "Coins"}},
           {{"name", "Label"}, {"components", vs::Json::array({{{"type", "Text"}}})}}}}}};
    vs::LoadScene(world, vs::Scene(objects), "casino.json");
    Find();
  }
  void Find() {
    casino = world.FindFirst<CoinCasino>();
    shop = world.FindFirst<game::Shop>();
  }
  // One frame that ends `seconds` of real time after the scene started.
  void FrameAt(double seconds) {
    world.Frame(static_cast<float>(seconds - world.GetTime().realtimeSinceStartup));
  }
  std::string Label() { return world.Find("Casino/Label")->GetComponent<engine::Text>()->text; }
  // The arrow's local turn about z, in degrees from -180 to 180; it turns about z alone.
  float ArrowTurn() {
    const engine::Quat q = world.Find("Casino/Arrow")->LocalRotation();
    const float z = world.Find("Casino/Arrow")->LocalEulerAngles().z;
    const engine::Quat aboutZ = engine::FromEuler(engine::Vec3(0, 0, z));
    EXPECT_NEAR(std::fabs(glm::dot(q, aboutZ)), 1, 1e-5) << "a turn about the screen axis";
    return z > 180 ? z - 360 : z;
  }

  engine::World world;
  CoinCasino* casino = nullptr;
  game::Shop* shop = nullptr;
};

// When |sin(2t)| is `ratio`, on the first rise of the swing.
double TimeOfRatio(double ratio) {
  return std::asin(ratio) / 2;
}

TEST(CoinCasino, TheArrowSwingsOnRealTimeOverTheZonesWithTheLabelOfTheZone) {
  struct Case {
    double ratio;  // |sin(t x arrowSpeed)|: value is 1 - ratio
    int pow;
    float turn;
  };
  const Case cases[] = {{0, 5, -80},   {0.15, 5, -56}, {0.25, 4, -40}, {0.35, 4, -24},
                        {0.45, 3, -8}, {0.65, 3, 24},  {0.75, 2, 40},  {0.999, 2, 79.84f}};
  CasinoScene s;
  s.casino->winCoin = 120;
  for (const Case& c : cases) {
    s.FrameAt(TimeOfRatio(c.ratio));
    EXPECT_EQ(s.casino->Multiplier(), c.pow) << "ratio " << c.ratio;
    EXPECT_EQ(s.Label(), "+" + std::to_string(120 * c.pow)) << "ratio " << c.ratio;
    EXPECT_EQ(s.casino->GetEarnCoin(), 120 * c.pow);
    EXPECT_NEAR(s.casino->ArrowAngle(), c.turn, 1e-3) << "ratio " << c.ratio;
    EXPECT_NEAR(s.ArrowTurn(), c.turn, 1e-2) << "ratio " << c.ratio;
  }
  // The swing comes back: at t = pi / 2 the arrow is at x5's end again.
  s.FrameAt(3.14159265 / 2);
  EXPECT_EQ(s.casino->Multiplier(), 5);
  EXPECT_NEAR(s.ArrowTurn(), -80, 1e-2);
}

TEST(CoinCasino, AtTheStartTheArrowPointsAtXFiveAndItSwingsOnWhileTheGameIsPaused) {
  CasinoScene s;
  s.casino->winCoin = 10;
  s.world.Frame(0);
  EXPECT_EQ(s.casino->Multiplier(), 5);
  EXPECT_NEAR(s.ArrowTurn(), -80, 1e-3);
  EXPECT_EQ(s.Label(), "+50");
  s.world.GetTime().timeScale = 0;
  s.FrameAt(TimeOfRatio(0.9));
  EXPECT_EQ(s.casino->Multiplier(), 2) << "real time, not game time";
}

TEST(CoinCasino, AStoppedArrowKeepsItsZoneAndLabel) {
  CasinoScene s;
  s.casino->winCoin = 120;
  s.FrameAt(TimeOfRatio(0.3));  // value 0.7: x4
  s.casino->ButtonPressed();
  EXPECT_TRUE(s.casino->IsButtonPressed());
  const float turn = s.ArrowTurn();
  for (double ratio : {0.0, 0.9, 0.5}) {
    s.FrameAt(s.world.GetTime().realtimeSinceStartup + TimeOfRatio(ratio) + 3.14159265 / 2);
    EXPECT_EQ(s.casino->Multiplier(), 4);
    EXPECT_EQ(s.Label(), "+480");
    EXPECT_FLOAT_EQ(s.ArrowTurn(), turn);
  }
}

TEST(CoinCasino, TheBonusIsPaidOnceIntoThePendingGoldThenBankedWithAReloadASecondLater) {
  CasinoScene s;
  s.shop->SetGold(1000);
  s.casino->winCoin = 120;
  s.shop->GainCurrentGold(120);  // the result screen's plain payout
  s.FrameAt(TimeOfRatio(0.3));   // x4
  EXPECT_FALSE(s.world.Find("Casino/Coins")->ActiveSelf()) << "the coins wait for the bonus";
  s.casino->ButtonPressed();
  s.casino->EarnCoin();
  EXPECT_EQ(s.shop->GetCurrentGold(), 480) << "120 x 4: 360 on top of the plain 120";
  EXPECT_TRUE(s.casino->BonusPaid());
  EXPECT_TRUE(s.world.Find("Casino/Coins")->ActiveSelf());
  s.casino->EarnCoin();  // a second reward report
  EXPECT_EQ(s.shop->GetCurrentGold(), 480) << "paid once";
  EXPECT_EQ(s.shop->GetGold(), 1000) << "nothing banked before the second is up";

  CoinCasino* before = s.casino;
  for (int i = 0; i < 19; ++i) s.world.Frame(0.05f);
  EXPECT_EQ(s.shop->GetGold(), 1000) << "0.95 s";
  EXPECT_EQ(s.world.FindFirst<CoinCasino>(), before) << "no reload yet";
  s.world.GetTime().timeScale = 0.5f;  // game time: the last 0.05 s take 0.1 s
  s.world.Frame(0.05f);
  EXPECT_EQ(s.shop->GetGold(), 1000) << "0.975 s of game time";
  s.world.Frame(0.05f);
  s.Find();
  EXPECT_NE(s.casino, before) << "the scene reloaded";
  EXPECT_EQ(s.shop->GetGold(), 1480) << "the whole pending gold, once";
  EXPECT_EQ(s.shop->GetCurrentGold(), 0);
  EXPECT_FALSE(s.casino->BonusPaid()) << "a fresh casino";
  for (int i = 0; i < 30; ++i) s.world.Frame(0.05f);
  EXPECT_EQ(s.shop->GetGold(), 1480);
}

TEST(CoinCasino, TheBonusButtonStopsTheArrowAndTheGrantedVideoPaysTheBonus) {
  CasinoScene s;
  s.shop->SetGold(0);
  s.casino->winCoin = 50;
  s.shop->GainCurrentGold(50);
  s.FrameAt(TimeOfRatio(0.5));  // value 0.5: x3
  s.casino->RequestBonus();
  EXPECT_TRUE(s.casino->IsButtonPressed());
  EXPECT_EQ(s.world.FindFirst<game::ADManagerForThisGame>()->rewardIndex,
            static_cast<int>(game::ADManagerForThisGame::RewardType::BONUS_COIN));
  s.world.Frame(0.05f);  // the ad manager pays
  EXPECT_TRUE(s.casino->BonusPaid());
  EXPECT_EQ(s.shop->GetCurrentGold(), 150);
  for (int i = 0; i < 21; ++i) s.world.Frame(0.05f);
  EXPECT_EQ(s.world.FindFirst<game::Shop>()->GetGold(), 150);
}

}  // namespace
