// The follow camera's clear view after a crash in the shipped scene, with a tall course object
// put where it matters: between the camera and the flying rider the camera moves past it and
// goes back to the follow's own pose once the way is clear; behind the rider it changes
// nothing; right in front of the rider the camera looks down from above, straight down when
// the rider lies against it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/ShippedGame.h"
#include "vehicle/ClearView.h"
#include "vehicle/SmoothFollow.h"
#include "vehicle/vehicleController.h"

namespace {

using State = game::vehicleController::State;
constexpr int kSecond = 60;

struct Crashed {
  shipped::Game g;
  game::ClearView* view = nullptr;
  engine::Object* camera = nullptr;
  engine::Object* blocker = nullptr;

  explicit Crashed(const std::string& name)
      : g(shipped::Start("clearview-" + name).Level(6).Seed(6).Set("vehicleController.life=1")
              .Autopilot()) {
    EXPECT_TRUE(g.RunUntil([&] { return g.Car().currentState == State::Crash; }, 120 * kSecond));
    camera = &g.Object("Views/MainCamera");
    view = camera->GetComponent<game::ClearView>();
    // A tall thing of the course, copied: its world bounds are what hides a rider.
    engine::Object& streaming = g.Object("Streaming");
    for (auto* r : streaming.GetComponentsInChildren<engine::MeshRenderer>())
      if (r->Bounds().size.y > 4 && r->Bounds().size.x < 8) {
        blocker = g.World().Instantiate(r->Owner(), &streaming);
        break;
      }
    EXPECT_NE(blocker, nullptr) << "no tall course object to copy";
  }
  engine::Vec3 Rider() { return g.Car().ragdoll->Position(); }
  // Puts the blocker's bounds centre at `p`.
  void PlaceBlocker(engine::Vec3 p) {
    const engine::Bounds b = blocker->GetComponent<engine::MeshRenderer>()->Bounds();
    blocker->SetPosition(blocker->Position() + (p - b.center));
  }
};

TEST(ClearView, MovesPastABlockerAndGoesBackToTheFollowOnceTheWayIsClear) {
  Crashed c("between");
  ASSERT_TRUE(c.view && c.blocker);
  // Halfway between the camera and the flying rider, where it stays.
  c.PlaceBlocker(c.camera->Position() + (c.Rider() - c.camera->Position()) * 0.45f);
  const engine::Vec3 blocker = c.blocker->GetComponent<engine::MeshRenderer>()->Bounds().center;
  bool moved = false;
  for (int f = 0; f < 10; ++f) {
    c.g.Frames(1);
    if (!c.view->Moved()) continue;
    moved = true;
    EXPECT_LT(glm::length(c.Rider() - c.camera->Position()), glm::length(c.Rider() - blocker))
        << "not past it, frame " << f;
    const engine::Vec3 look = glm::normalize(c.Rider() - c.camera->Position());
    EXPECT_GT(glm::dot(look, c.camera->Forward()), 0.999f) << "not looking at the rider";
  }
  EXPECT_TRUE(moved) << "the blocker did not move the view";
  c.g.World().Destroy(c.blocker);
  c.g.Frames(5);
  EXPECT_FALSE(c.view->Moved());
  // The follow's own pose: level with its distance behind the rig, looking at it.
  auto* follow = c.camera->GetComponent<game::SmoothFollow>();
  const engine::Vec3 rig = c.g.Object("CameraRig").Position(), eye = c.camera->Position();
  const engine::Vec3 flat{rig.x - eye.x, 0, rig.z - eye.z};
  EXPECT_NEAR(glm::length(flat), follow->distance + follow->distanceAdd, 0.05f);
  const engine::Vec3 look = glm::normalize(rig - eye), forward = c.camera->Forward();
  EXPECT_GT(glm::dot(look, forward), 0.999f) << "the view still looks where it was moved to";
}

TEST(ClearView, LeavesTheViewAloneForWhatStandsBehindTheRider) {
  Crashed c("behind");
  ASSERT_TRUE(c.view && c.blocker);
  for (int f = 0; f < 20; ++f) {
    const engine::Vec3 eye = c.camera->Position(), rider = c.Rider();
    c.PlaceBlocker(rider + glm::normalize(rider - eye) * 6.0f);
    c.g.Frames(1);
    EXPECT_FALSE(c.view->Moved()) << "frame " << f;
  }
}

TEST(ClearView, LooksDownFromAboveWhenTheBlockerStandsRightBeforeTheRider) {
  Crashed c("close");
  ASSERT_TRUE(c.view && c.blocker);
  const float over = c.view->overHeight;
  for (int f = 0; f < 10; ++f) {
    const engine::Vec3 eye = c.camera->Position(), rider = c.Rider();
    const engine::Vec3 flat = glm::normalize(engine::Vec3(eye.x - rider.x, 0, eye.z - rider.z));
    const engine::Bounds b = c.blocker->GetComponent<engine::MeshRenderer>()->Bounds();
    // Its near face 1.5 m from the rider, towards the camera.
    c.PlaceBlocker(rider + flat * (1.5f + b.Extents().x));
    c.g.Frames(1);
  }
  ASSERT_TRUE(c.view->Moved());
  EXPECT_NEAR(c.camera->Position().y, c.Rider().y + over, 1.0f);
  const engine::Vec3 look = glm::normalize(c.Rider() - c.camera->Position());
  EXPECT_GT(glm::dot(look, c.camera->Forward()), 0.99f) << "not looking at the rider";
}

}  // namespace

// A rider lying against the blocker: a little behind the rider would be over the blocker
// still, so the camera looks from straight above.
TEST(ClearView, LooksFromStraightAboveWhenTheRiderLiesAgainstTheBlocker) {
  Crashed c("against");
  ASSERT_TRUE(c.view && c.blocker);
  for (int f = 0; f < 10; ++f) {
    const engine::Vec3 eye = c.camera->Position(), rider = c.Rider();
    const engine::Vec3 flat = glm::normalize(engine::Vec3(eye.x - rider.x, 0, eye.z - rider.z));
    const engine::Bounds b = c.blocker->GetComponent<engine::MeshRenderer>()->Bounds();
    c.PlaceBlocker(rider + flat * (0.3f + b.Extents().x));
    c.g.Frames(1);
  }
  ASSERT_TRUE(c.view->Moved());
  const engine::Vec3 eye = c.camera->Position(), rider = c.Rider();
  EXPECT_NEAR(eye.y, rider.y + c.view->overHeight, 1.0f);
  EXPECT_LT(glm::length(engine::Vec3(eye.x - rider.x, 0, eye.z - rider.z)), 0.1f);
}
