// Vibration and the busy spinner on the desktop.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Overlay2D.h"
#include "engine/services/BusySpinner.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/UiRect.h"

namespace {

// Drives vibration and the busy spinner through a bare World and reads back the count, the log and
// the overlay quads that each frame leaves.
TEST(Vibrate, LogsAndCounts) {
  engine::World world;
  EXPECT_EQ(engine::VibrateCount(world), 0);
  engine::LogCapture log;
  engine::Vibrate(world);
  engine::Vibrate(world);
  EXPECT_EQ(engine::VibrateCount(world), 2);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"vibrate", "vibrate"}));
}

// Starts from the first quad rather than from zero, so the origin is not drawn into the box; an
// empty list throws from at(0).
engine::UiRect Extent(const std::vector<engine::OverlayQuad>& quads) {
  engine::UiRect r{quads.at(0).min, quads.at(0).max};
  for (auto& q : quads) {
    r.min = glm::min(r.min, q.min);
    r.max = glm::max(r.max, q.max);
  }
  return r;
}

TEST(BusyIndicator, SpinsOverTheScreenCentreWhileOn) {
  engine::World world;  // no canvas at all
  world.GetInput().SetScreenSize(540, 960);
  engine::SetBusyIndicator(world, true);
  EXPECT_TRUE(engine::BusyIndicatorOn(world));
  world.Frame(0.1f);
  // A reference to the live list, so it shows what later frames draw, while small keeps the first
  // extent for comparison.
  auto& quads = world.GetSystem<engine::Overlay2D>().quads;
  ASSERT_EQ(quads.size(), 1u + engine::kBusySpinnerDots);
  const engine::UiRect small = Extent(quads);
  EXPECT_NEAR(small.Center().x, 270, 1e-3);
  EXPECT_NEAR(small.Center().y, 480, 1e-3);

  // It turns: the brightest dot moves on with real time.
  auto brightest = [&] {
    // Entry 0 is the one quad beyond the kBusySpinnerDots, so the search covers 1 onwards; on
    // equal alpha the lower index stays.
    size_t best = 1;
    for (size_t i = 1; i < quads.size(); ++i)
      if (quads[i].color.a > quads[best].color.a) best = i;
    return best;
  };
  const size_t before = brightest();
  world.Frame(0.25f);
  EXPECT_NE(brightest(), before);

  engine::SetBusyIndicatorStyle(world, engine::BusyIndicatorStyle::Large);
  world.Frame(0.1f);
  EXPECT_GT(Extent(quads).Width(), small.Width() * 1.5f);

  engine::SetBusyIndicator(world, false);
  world.Frame(0.1f);
  EXPECT_TRUE(quads.empty());
  EXPECT_FALSE(engine::BusyIndicatorOn(world));
}

}  // namespace
