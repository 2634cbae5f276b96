// The shipped gift screen: opening the box is a moment, not a cut. The box stays and shakes
// with the prize inside and the offer held back; then it bursts and the prize shows with what
// it is and its name; once the box is closed again nothing of the last prize stays over it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/GiftReveal.h"
#include "screens/WinACarScene.h"
#include "tests/support/ShippedGame.h"

namespace {

constexpr int kSecond = 60;

TEST(GiftReveal, TheBoxShakesThenBurstsIntoTheNamedPrizeAndLeavesNoStarsBehind) {
  shipped::Game g(shipped::Start("reveal").Gold(1000));
  g.Frames(30);
  g.TapButton(*g.Object("UI/MainUI/LeftColumn/Gift").GetComponent<engine::Button>());
  auto* gift = g.World().FindFirst<game::WinACarScene>(true);
  ASSERT_NE(gift, nullptr);
  engine::Object& box = *gift->presentBox;
  engine::Object& dialog = g.Object("UI/WinACarUI/Dialog");
  engine::Object& stars = g.Object("UI/WinACarUI/Stats/Stars");
  engine::Object& caption = g.Object("UI/WinACarUI/Prize");
  const engine::Quat still = box.LocalRotation();
  // The opening effect's copies on the gift stage that play now.
  auto effects = [&] {
    int n = 0;
    for (const auto& child : gift->Owner().Children())
      n += child.get() != gift->newCarEffect.Get() &&
           child->Name() == gift->newCarEffect->Name() && child->ActiveInHierarchy();
    return n;
  };

  g.TapButton(*g.Object("UI/WinACarUI/Open/Buy").GetComponent<engine::Button>());
  ASSERT_NE(gift->NewItem(), nullptr) << "the gift did not open";
  bool shook = false;
  for (int f = 0; f < kSecond / 2; ++f) {  // the build-up
    SCOPED_TRACE(f);
    ASSERT_TRUE(box.ActiveInHierarchy()) << "the box went before the build-up";
    ASSERT_FALSE(gift->NewItem()->ActiveInHierarchy()) << "the prize shows inside the box";
    ASSERT_FALSE(dialog.ActiveInHierarchy());
    ASSERT_FALSE(caption.ActiveInHierarchy());
    ASSERT_EQ(effects(), 0) << "the burst came before the box opened";
    shook = shook || glm::dot(box.LocalRotation(), still) < 0.9999f;
    g.Frames(1);
  }
  EXPECT_TRUE(shook) << "the box stood still";

  g.Frames(kSecond);
  ASSERT_FALSE(box.ActiveInHierarchy()) << "the box never burst";
  ASSERT_TRUE(gift->NewItem()->ActiveInHierarchy());
  EXPECT_GT(effects(), 0) << "no burst";
  EXPECT_TRUE(dialog.ActiveInHierarchy());
  EXPECT_TRUE(stars.ActiveInHierarchy());
  EXPECT_GT(glm::dot(box.LocalRotation(), still), 0.99999f) << "the box keeps its shake";
  ASSERT_TRUE(caption.ActiveInHierarchy());
  const auto& kind = g.Object("UI/WinACarUI/Prize/Kind/T").GetComponent<engine::Text>()->text;
  const auto& name = g.Object("UI/WinACarUI/Prize/Name").GetComponent<engine::Text>()->text;
  EXPECT_EQ(kind, gift->IsCharacterItem() ? "NEW RIDER" : "NEW CAR");
  auto* reveal = g.Object("UI/WinACarUI").GetComponent<game::GiftReveal>();
  ASSERT_NE(reveal, nullptr);
  if (gift->IsCharacterItem()) {
    EXPECT_EQ(name, reveal->characterNames.at(gift->NewItemIndex()));
  }
  EXPECT_FALSE(name.empty());

  g.TapButton(*g.Object("UI/WinACarUI/Dialog/No").GetComponent<engine::Button>());
  g.Frames(2);
  EXPECT_TRUE(box.ActiveInHierarchy());
  EXPECT_FALSE(stars.ActiveInHierarchy()) << "the last prize's stars stay over the box";
  EXPECT_FALSE(caption.ActiveInHierarchy()) << "the last prize's name stays over the box";
}

}  // namespace
