// The stage-clear prize panel: its bar over the five levels of a prize, the unlock offer on the
// fifth, the unlock that owns, selects and reloads, letting the prize go, and a stored prize
// that no car holds.
#include <gtest/gtest.h>

#include "economy/Shop.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Slider.h"
#include "screens/PrizeUI.h"
#include "screens/UIManager.h"
#include "screens/WinACarScene.h"
#include "services/ADManagerForThisGame.h"
#include "stage/StageManager.h"
#include "tests/screens/GiftGarageScenario.h"
#include "tests/support/VehicleScenario.h"

using engine::Object;
namespace sr = showroom;
namespace vs = vehiclescenario;

namespace {

struct Prize : ::testing::Test {
  // Loads a fresh scene at each call and refreshes s, so one test can go through several levels or
  // stored prizes in the same world.
  void Finish(int level, nlohmann::json store = nlohmann::json::object()) {
    sr::Options options;
    options.stage = true;
    options.level = level;
    options.store = std::move(store);
    s = sr::Load(world, options);
    ASSERT_NE(s.prize, nullptr);
    ASSERT_NE(s.stage, nullptr);
    // What the stage's next step does after a finished level.
    s.prize->Init();
    s.ui->SelectUI(s.ui->prizeUI.Get());
  }
  bool Shown(const char* part) { return s.Find(std::string("UI/prizeUI/") + part)->ActiveSelf(); }
  float Bar() { return s.Find("UI/prizeUI/Bar")->GetComponent<engine::Slider>()->value; }
  engine::Store& Store() { return engine::StoreOf(world); }
  engine::World world;
  sr::Scene s;
};

TEST_F(Prize, TheBarFillsOneFifthPerLevelAndTheFifthOffersThePrize) {
  struct Case {
    int level;
    float from, to;
    bool complete;
  };
  // The bar runs from ((level - 1) % 5) / 5 to one fifth further: level 6 from 0 to 0.2, level 10
  // from 4/5 to 1. Multiples of five complete a prize.
  for (const Case& c :
       {Case{1, 0, 0.2f, false}, Case{3, 0.4f, 0.6f, false}, Case{5, 0.8f, 1.0f, true},
        Case{6, 0, 0.2f, false}, Case{10, 0.8f, 1.0f, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Finish(c.level);
    EXPECT_NEAR(s.prize->StartValue(), c.from, 1e-6);
    EXPECT_NEAR(s.prize->EndValue(), c.to, 1e-6);
    EXPECT_EQ(s.prize->IsComplete(), c.complete);
    vs::RunFrames(world, 1);
    EXPECT_NEAR(Bar(), c.from, 1e-6) << "the bar starts where the last level left it";
    // Partway through, the bar has to be clearly inside its range, which a jump straight to the
    // end would fail.
    vs::RunSeconds(world, 0.5f);
    EXPECT_GT(Bar(), c.from + 0.05f);
    EXPECT_LT(Bar(), c.to - 0.05f);
    EXPECT_FALSE(Shown("Next") || Shown("Unlock") || Shown("LoseIt") || Shown("Message"))
        << "nothing to press while the bar fills";
    // About 1.1 seconds have passed after this and the bar has arrived. The last second further
    // down brings the total to 2.1, when the button to let the prize go must be there.
    vs::RunSeconds(world, 0.6f);
    EXPECT_NEAR(Bar(), c.to, 1e-6);
    EXPECT_EQ(Shown("Next"), !c.complete);
    EXPECT_EQ(Shown("Unlock"), c.complete);
    EXPECT_EQ(Shown("Message"), c.complete);
    EXPECT_FALSE(Shown("LoseIt")) << "letting it go is offered a little later";
    vs::RunSeconds(world, 1.0f);
    EXPECT_EQ(Shown("LoseIt"), c.complete);
  }
}

TEST_F(Prize, ThePrizeCarStandsOnTheGiftStageBehindThePanel) {
  Finish(2, {{"PrizeIndex", 3}});
  EXPECT_TRUE(s.gift->Owner().ActiveSelf());
  ASSERT_NE(s.gift->NewItem(), nullptr);
  EXPECT_FALSE(s.Find("Gift/Box")->ActiveSelf());
  EXPECT_TRUE(s.ui->prizeUI->ActiveSelf());
  // The gift stage is used here without its own panel, because the prize panel is the one in
  // front.
  EXPECT_FALSE(s.ui->winACarUI->ActiveSelf());
  EXPECT_EQ(Store().GetInt("Car3"), 0) << "shown, not owned";
}

TEST_F(Prize, AStoredPrizeThatNoCarHoldsIsDrawnAgainBeforeItIsShown) {
  // 6 is one past the last car, 99 lies far outside and -4 is below the first, so both ends of the
  // range are covered.
  for (int stored : {sr::kCarCount, 99, -4}) {
    SCOPED_TRACE(stored);
    Finish(5, {{"PrizeIndex", stored}});
    const auto prize = Store().GetInt("PrizeIndex");
    EXPECT_GE(prize, 0);
    EXPECT_LT(prize, sr::kCarCount);
    EXPECT_NE(s.gift->NewItem(), nullptr) << "a prize car to look at";
  }
}

TEST_F(Prize, TheUnlockVideoOwnsAndSelectsThePrizeAndStartsTheNextRun) {
  // Number 4 is C in its first colour, which is why the reloaded shop must drive a C.
  Finish(5, {{"PrizeIndex", 4}});
  vs::RunSeconds(world, 1.1f);
  engine::Ref<Object> before = s.Find("Shop");
  world.FindFirst<game::ADManagerForThisGame>()->RequestUnlockPrize();
  // One frame lets the ad manager pay out, and another leaves time for the reload that the unlock
  // asks for.
  vs::RunFrames(world, 2);
  EXPECT_FALSE(before) << "the scene was loaded afresh";
  EXPECT_EQ(Store().GetInt("Car4"), 1);
  EXPECT_EQ(Store().GetInt("selectedCar"), 4);
  const auto next = Store().GetInt("PrizeIndex");
  // The next prize is drawn at random, so the test holds it to the valid range and not to a
  // number.
  EXPECT_GE(next, 0);
  EXPECT_LT(next, sr::kCarCount);
  sr::Scene again = sr::Find(world);
  ASSERT_NE(again.shop, nullptr);
  EXPECT_EQ(again.shop->CurrentCar()->Name(), "C") << "the prize is driven";
}

TEST_F(Prize, AnUnlockHidesTheOfferAtOnce) {
  Finish(5, {{"PrizeIndex", 1}});
  // Long enough for the button to let the prize go to be on screen, so that its vanishing means
  // something. No frame follows SuccessUnlock, so the old scene is still there to look at.
  vs::RunSeconds(world, 2.5f);
  s.prize->SuccessUnlock();
  EXPECT_FALSE(Shown("Unlock"));
  EXPECT_FALSE(Shown("LoseIt"));
  EXPECT_TRUE(Shown("Message"));
  EXPECT_EQ(Store().GetInt("Car1"), 1);
}

TEST_F(Prize, LettingThePrizeGoStillOwnsItKeepsTheChoiceAndDrawsANewOne) {
  Finish(5, {{"PrizeIndex", 5}, {"Gold", 40}});
  // The run's 25 are kept apart from the stored 40 until the restart adds them: 40 + 25 = 65.
  s.shop->GainCurrentGold(25);
  vs::RunSeconds(world, 2.5f);
  engine::Ref<Object> before = s.Find("Shop");
  s.prize->LoseIt();
  vs::RunFrames(world, 1);
  EXPECT_FALSE(before) << "the scene was loaded afresh";
  EXPECT_EQ(Store().GetInt("Car5"), 1);
  // Owned but not selected: here letting the prize go differs from the unlock, which sets
  // selectedCar as well.
  EXPECT_EQ(Store().GetInt("selectedCar"), 0);
  const auto next = Store().GetInt("PrizeIndex");
  EXPECT_GE(next, 0);
  EXPECT_LT(next, sr::kCarCount);
  EXPECT_EQ(Store().GetInt("Gold"), 65) << "the run's gold is banked by the restart";
}

}  // namespace

namespace {

TEST_F(Prize, TheContinueButtonStartsTheNextRunWithTheGoldBanked) {
  Finish(2, {{"Gold", 10}});
  s.shop->GainCurrentGold(7);
  // By now the bar is full, and since level 2 completes no prize the continue button is the one on
  // offer.
  vs::RunSeconds(world, 1.1f);
  engine::Ref<Object> before = s.Find("Shop");
  s.prize->Next();
  vs::RunFrames(world, 1);
  EXPECT_FALSE(before) << "the scene was loaded afresh";
  EXPECT_EQ(Store().GetInt("Gold"), 17);
  EXPECT_EQ(Store().GetInt("Car0"), 1);
}

}  // namespace
