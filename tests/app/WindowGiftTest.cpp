// The gift screen in a real window, with real clicks at the pixels the trace gives: the gift
// opened for 200 gold and its prize then chosen in the garage, and a gift paid by a rewarded
// video watched to its end.
#include <gtest/gtest.h>

#include "engine/services/LocalAdNetwork.h"
#include "tests/app/WindowGame.h"

namespace {

using apptest::WindowGame;
using Json = nlohmann::json;

class WindowGift : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!WindowGame::Server(error)) GTEST_SKIP() << "no X server can be started: " << error;
  }

  // Waits for the title, then clicks the button that calls `operation` and waits for `panel`.
  Json Open(const Json& from, const char* operation, const char* panel) {
    engine::Vec2 at;
    EXPECT_TRUE(apptest::ButtonCentre(from, operation, at)) << from["ui"].dump();
    EXPECT_TRUE(game.Click(at));
    return game.WaitFor([&](const Json& l) { return apptest::PanelOf(l) == panel; }, 10);
  }
  // Clicks the button that calls `operation` on the newest line; false when none shows.
  bool Press(const char* operation) {
    engine::Vec2 at;
    return apptest::ButtonCentre(game.Latest(), operation, at) && game.Click(at);
  }
  Json Until(const std::function<bool(const Json&)>& done, double seconds = 10) {
    return game.WaitFor(done, seconds);
  }

  WindowGame game;
};

TEST_F(WindowGift, OpenedFor200GoldAndThePrizeChosenInTheGarage) {
  std::string error;
  ASSERT_TRUE(game.Launch("gift-gold", {"--trace-every", "3"}, error)) << error;
  const Json title = Until([](const Json& l) { return apptest::PanelOf(l) == "mainUI"; }, 20);
  ASSERT_FALSE(title.is_null()) << game.Output();
  ASSERT_EQ(title["shop"]["gold"], 200) << "a fresh save holds exactly one gift's price";

  const Json gift = Open(title, "ChangeToWinACarScene", "winACarUI");
  ASSERT_FALSE(gift.is_null()) << "the gift screen did not open";
  ASSERT_TRUE(Press("WinNewCarPurchase"));
  const Json opened = Until([](const Json& l) { return l["gift"]["dialogShown"] == true; });
  ASSERT_FALSE(opened.is_null()) << "the gift did not open\n" << game.Output();
  EXPECT_EQ(opened["shop"]["gold"], 0);
  EXPECT_EQ(opened["gift"]["prizeShown"], true);
  const bool character = opened["gift"]["isCharacterItem"];
  const int prize = opened["gift"]["newItemIndex"];

  // Later, not now: back to the title (a fresh start of the scene), then into the garage.
  ASSERT_TRUE(Press("NoSelectCurrentCar"));
  ASSERT_FALSE(Until([](const Json& l) { return l["gift"]["dialogShown"] == false; }).is_null());
  ASSERT_TRUE(Press("LeaveSubPanel"));
  const Json back = Until([&](const Json& l) {
    return l["frame"] > opened["frame"] && apptest::PanelOf(l) == "mainUI";
  });
  ASSERT_FALSE(back.is_null()) << "the gift screen's back button did not lead to the title";
  const Json garage = Open(back, "ChangeToGarageScene", "garageUI");
  ASSERT_FALSE(garage.is_null()) << "the garage did not open";

  // Step through the row to the prize and choose it.
  const char* index = character ? "uiCharacterIndex" : "currentCarIndex";
  // The row stops at its ends: step toward the prize.
  const bool left = garage["garage"][index].get<int>() > prize;
  const char* step =
      character ? (left ? "LeftCharacter" : "RightCharacter") : (left ? "Left" : "Right");
  const int count = character ? garage["shop"]["characterCount"] : garage["shop"]["carCount"];
  for (int i = 0; i < count && game.Latest()["garage"][index] != prize; ++i) {
    const int was = game.Latest()["garage"][index];
    ASSERT_TRUE(Press(step)) << "no " << step << " button";
    ASSERT_FALSE(Until([&](const Json& l) { return l["garage"][index] != was; }).is_null())
        << "a click on " << step << " did not step the row from " << was << " (prize " << prize
        << "): " << game.Latest()["garage"].dump() << "\n"
        << game.Latest()["ui"].dump();
  }
  ASSERT_EQ(game.Latest()["garage"][index], prize) << "the row never reached the prize";
  const char* selectable = character ? "characterSelectable" : "carSelectable";
  ASSERT_FALSE(Until([&](const Json& l) { return l["garage"][selectable] == true; }).is_null())
      << "the prize is not offered for selection: it was not stored as owned";
  ASSERT_TRUE(Press(character ? "SelectCurrentCharacter" : "SelectCurrentCar"));
  const char* chosen = character ? "selectedCharacter" : "selectedCar";
  const Json selected = Until([&](const Json& l) { return l["shop"][chosen] == prize; });
  EXPECT_FALSE(selected.is_null()) << "the prize was not chosen";
  EXPECT_EQ(selected["garage"][character ? "characterSelected" : "carSelected"], true);
  EXPECT_EQ(game.Close(), 0) << game.Output();
}

TEST_F(WindowGift, ARewardedVideoWatchedToItsEndPaysTheGift) {
  std::string error;
  ASSERT_TRUE(game.Launch("gift-video", {"--trace-every", "3"}, error,
                          {"DASHPILE_ADS_SDK_KEY=window-test-key"}))
      << error;
  const Json title = Until(
      [](const Json& l) {
        return apptest::PanelOf(l) == "mainUI" && l["ads"]["rewardReady"] == true;
      },
      20);
  ASSERT_FALSE(title.is_null()) << "no rewarded video loaded\n" << game.Output();
  const int gold = title["shop"]["gold"];
  ASSERT_FALSE(Open(title, "ChangeToWinACarScene", "winACarUI").is_null());
  ASSERT_TRUE(Press("RequestOpenGift"));
  const Json showing = Until([](const Json& l) { return l["ads"]["showing"] == "rewarded"; });
  ASSERT_FALSE(showing.is_null()) << "the video did not show\n" << game.Output();
  // Watched to its end; only then closed with its X, as a player would.
  const double end = showing["realTime"].get<double>() + engine::LocalAdNetwork::kRewardedSeconds;
  ASSERT_FALSE(Until([&](const Json& l) { return l["realTime"] > end + 0.3; }, 30).is_null());
  const engine::Vec2 close =
      engine::LocalAdNetwork::CloseButtonRect({WindowGame::kWidth, WindowGame::kHeight}).Center();
  ASSERT_TRUE(game.Click(close));
  // The reward comes with the video's end; once the ad is closed the game runs on.
  const Json paid =
      Until([](const Json& l) { return l["ads"]["showing"] == "none" && l["timeScale"] == 1; });
  ASSERT_FALSE(paid.is_null()) << "the ad's X did not close it, or the game stayed still\n"
                               << game.Output();
  // The box shakes for a moment before it bursts and the prize shows with its offer.
  const Json opened = Until([](const Json& l) { return l["gift"]["dialogShown"] == true; }, 5);
  ASSERT_FALSE(opened.is_null()) << "the video did not pay the gift\n" << game.Output();
  EXPECT_EQ(opened["gift"]["prizeShown"], true);
  EXPECT_EQ(opened["shop"]["gold"], gold) << "a gift paid by video costs no gold";
  EXPECT_EQ(game.Close(), 0) << game.Output();
}

}  // namespace
