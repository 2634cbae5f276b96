// Lives on the shipped game scene: one barrier, cone or walker costs at most one life, however
// often the car bounces back into it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "course/CourseObject.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "game/Layers.h"
#include "stage/StageManager.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/VehicleCollision.h"
#include "vehicle/vehicleController.h"

namespace shippedtest {

// Sits beside the car's own contact relay (after it, so the car has dealt with each contact
// when this sees it) and notes every life the car lost, with the thing it met.
class LifeWatch : public engine::Component {
 public:
  struct Loss {
    const engine::Object* thing;
    std::string name;
    bool obstacle;
    float lifeAfter;
  };
  game::vehicleController* car = nullptr;
  std::vector<Loss>* losses = nullptr;

  void FixedUpdate() override { lifeBefore_ = car->life; }
  void OnCollisionEnter(const engine::Collision& c) override {
    const float after = car->life;
    if (after < lifeBefore_ && c.gameObject) {
      const engine::Object* thing = c.gameObject.Get();
      for (const engine::Object* o = thing; o; o = o->Parent())
        if (o->GetComponent<game::CourseObject>()) {
          thing = o;
          break;
        }
      losses->push_back({thing, thing->Name(), game::layers::IsOn(c.gameObject.Get(), "Obstacle"),
                         after});
    }
    lifeBefore_ = after;
  }
  static void Fields(engine::FieldList<LifeWatch>&) {}

 private:
  float lifeBefore_ = 3;
};

DASHPILE_COMPONENT(LifeWatch)

}  // namespace shippedtest

namespace {

using shippedtest::LifeWatch;

TEST(ShippedLives, HoldingStraightAtLevelSixTheFirstBarrierCostsExactlyOneHeart) {
  shipped::Game game(shipped::Start("lives-level6").Level(6));
  game.Frames(2);
  game::vehicleController& car = game.Car();
  std::vector<LifeWatch::Loss> losses;
  for (auto* relay : game.World().FindAll<game::VehicleCollision>()) {
    if (relay->vehicle.Get() != &car) continue;
    auto* watch = relay->Owner().AddComponent<LifeWatch>();
    watch->car = &car;
    watch->losses = &losses;
  }
  game.Frames(8);
  game.Press({270, 300});  // frame 10: down, and held straight on
  game.Frames(590);
  game.Release();
  game.Frames(60);

  ASSERT_FALSE(losses.empty()) << "the car met nothing in ten seconds of driving";
  EXPECT_TRUE(losses.front().obstacle) << losses.front().name;
  EXPECT_FLOAT_EQ(losses.front().lifeAfter, 2);
  std::map<const engine::Object*, int> perThing;
  for (const auto& loss : losses) ++perThing[loss.thing];
  for (const auto& loss : losses)
    EXPECT_EQ(perThing[loss.thing], 1) << loss.name << " cost more than one life";
}

}  // namespace
