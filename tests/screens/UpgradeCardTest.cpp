// The title panel's upgrade cards in the shipped scene show one way to pay at a time: the gold
// price, or the video badge in its place, never both; at the last step neither.
#include <gtest/gtest.h>

#include <string>

#include "economy/LevelUpManager.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "services/ADManagerForThisGame.h"
#include "tests/support/ShippedGame.h"

namespace {

struct Face {
  bool price, badge;
};

Face CardFace(shipped::Game& g, int i) {
  const std::string card = "UI/MainUI/Upgrades/Up" + std::to_string(i);
  return {g.Object(card + "/Price").ActiveInHierarchy(),
          g.Object(card + "/AdBadge").ActiveInHierarchy()};
}

struct CardCase {
  const char* name;
  long gold;
  long storedLevel;     // of upgrade 0
  bool videoTaken;      // a video step of upgrade 0 was granted in this scene
  Face want;            // upgrade 0's card once the video has loaded
};

class UpgradeCards : public testing::TestWithParam<CardCase> {};

TEST_P(UpgradeCards, ShowAGoldPriceOrAVideoBadgeNeverBoth) {
  const CardCase& c = GetParam();
  shipped::Game g(shipped::Start(std::string("cards-") + c.name)
                      .Gold(c.gold)
                      .Store("LevelUp0", c.storedLevel));
  auto* ups = g.World().FindFirst<game::LevelUpManager>(true);
  ASSERT_NE(ups, nullptr);
  auto* ads = g.World().FindFirst<game::ADManagerForThisGame>(true);
  ASSERT_NE(ads, nullptr);
  // Every frame from the start, also before the video has loaded.
  for (int f = 0; f < 150; ++f) {
    g.Frames(1);
    for (int i = 0; i < 3; ++i) {
      const Face face = CardFace(g, i);
      ASSERT_FALSE(face.price && face.badge) << "card " << i << " at frame " << f;
    }
  }
  ASSERT_TRUE(ads->IsRewardAdEnable()) << "the video never loaded";
  if (c.videoTaken) {
    ups->LevelUpWithAD(0);
    g.Frames(2);
  }
  const Face face = CardFace(g, 0);
  EXPECT_EQ(face.price, c.want.price);
  EXPECT_EQ(face.badge, c.want.badge);
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, UpgradeCards,
    testing::Values(CardCase{"gold", 1000, 1, false, {true, false}},
                    CardCase{"short", 30, 1, false, {false, true}},
                    CardCase{"videoTaken", 30, 1, true, {true, false}},
                    CardCase{"last", 1000, 11, false, {false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
