// The road the shipped game scene lays, over its first twenty levels: nothing the spawners
// place stands in the room of another placed thing (a barrier in a waiting passenger's ring,
// traffic on a walker). The road surface itself takes no room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/CourseObject.h"
#include "engine/core/Object.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"

namespace {

using shipped::Game;

TEST(ShippedCourse, NothingPlacedStandsInTheRoomOfAnotherOverLevelsOneToTwenty) {
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Game g(shipped::Start("course").Level(level));
    g.Frames(1);
    game::StageManager& stage = g.Stage();
    // The whole level laid, as the stage lays it while the car drives on.
    while (stage.currentCourseZ < stage.levelEnd + 100) {
      if (stage.nowCross)
        stage.SpawnCourse(false);
      else
        stage.SpawnCross();
    }
    std::vector<const game::CourseObject*> placed;
    for (const auto& child : g.Object("Streaming").Children()) {
      const auto* c = child->GetComponent<game::CourseObject>();
      if (c && !child->MarkedForDestroy() && !c->IsGround()) placed.push_back(c);
    }
    ASSERT_GT(placed.size(), 100u);
    int overlaps = 0;
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const game::CourseObject& a = *placed[i];
        const game::CourseObject& b = *placed[j];
        if (!a.Overlaps(a.Owner().Position(), b)) continue;
        if (++overlaps <= 3)
          ADD_FAILURE() << a.Owner().Name() << " at z " << a.Owner().Position().z + 5000
                        << " x " << a.Owner().Position().x << " overlaps " << b.Owner().Name()
                        << " at x " << b.Owner().Position().x;
      }
    EXPECT_EQ(overlaps, 0);
  }
}

}  // namespace
