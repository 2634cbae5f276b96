// The rider's state machine and its jump onto another rider.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "riders/CharacterList.h"
#include "riders/RagdollPlayer.h"
#include "tests/support/RiderScenario.h"
#include "vehicle/vehicleController.h"

namespace {

using engine::Object;
using engine::Vec3;
using game::RagdollPlayer;
using riderscenario::kExactFrame;
using riderscenario::Step;
using State = RagdollPlayer::State;

// Builds a small world with a bare car, a target under a "Stack" parent and a rider, then checks
// frame by frame what SetState and JumpTo do to them. Each test makes its own JumpScene, starts a
// jump and advances the world with Step, whose exact frames let times be compared directly. A
// landed jump shows in three places: the rider's state, its parent and the car's ragdoll
// reference. The interrupted jumps must leave the last two empty.
struct JumpScene {
  engine::World world;
  Object* stackParent = nullptr;
  Object* target = nullptr;
  riderscenario::Rider rider;
  game::vehicleController* car = nullptr;
  const Vec3 begin{0, 1, 0};
  static constexpr float kHeight = 2;

  JumpScene() {
    car = riderscenario::BuildBareCar(world);
    stackParent = world.CreateObject("Stack");
    target = world.CreateObject("Top", stackParent);
    target->SetPosition({4, 1, 10});
    rider = riderscenario::BuildRider(world, {2});
    rider.player->ChangeCharacter(1);
    // These two frames are the 2 * kExactFrame that the first state test reads from the Ready
    // clock.
    Step(world, 2);
  }
  // Worked out from the target's present position on each call, so it follows a moving target. At
  // the start it is (4, 3, 10).
  Vec3 Landing() const { return target->Position() + Vec3(0, kHeight, 0); }
  void Jump() { rider.player->JumpTo(begin, target, kHeight, car); }
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(RiderStates, SetStateRestartsTheClockAndTheDriverRunsTheState) {
  JumpScene s;
  RagdollPlayer& p = *s.rider.player;
  EXPECT_EQ(p.currentState, State::Ready);
  EXPECT_FALSE(p._isNewState);  // the driver has started Ready's routine
  EXPECT_FLOAT_EQ(p.stateTime, 2 * kExactFrame);
  p.SetState(State::Run);
  // SetState raises the flag and clears the clock at once, but the state's routine waits for the
  // driver, so both change again only after a Step.
  EXPECT_TRUE(p._isNewState);
  EXPECT_EQ(p.stateTime, 0);
  Step(s.world, 3);
  EXPECT_EQ(p.currentState, State::Run);
  EXPECT_FALSE(p._isNewState);
  EXPECT_FLOAT_EQ(p.stateTime, 3 * kExactFrame);
}

TEST(RiderJump, StillTargetIsHalfwayAtAQuarterSecondAndReachedAtHalfASecond) {
  JumpScene s;
  RagdollPlayer& p = *s.rider.player;
  s.Jump();
  EXPECT_EQ(p.currentState, State::Jump);
  EXPECT_EQ(p.exRagdollPlayer.Get(), s.target);
  EXPECT_EQ(p.vehicle.Get(), s.car);

  Step(s.world, 1);
  // One frame in, the rider is still expected at begin and not a sixteenth of the way along.
  ExpectNear(s.rider.object->Position(), s.begin, "jump starts at beginPos");
  Step(s.world, 7);
  // Eight frames make 0.25 s, so one frame is 1/32 s and the whole jump takes 16. Halfway from (0,
  // 1, 0) to (4, 3, 10) is (2, 2, 5).
  ASSERT_FLOAT_EQ(p.stateTime, 0.25f);
  ExpectNear(s.rider.object->Position(), (s.begin + s.Landing()) * 0.5f, "halfway at 0.25 s");
  Step(s.world, 7);
  // Fifteen frames are about 0.47 s: the parent and the car's ragdoll must stay unset until the
  // landing itself.
  EXPECT_EQ(p.currentState, State::Jump);
  EXPECT_EQ(s.car->ragdoll.Get(), nullptr);
  EXPECT_EQ(s.rider.object->Parent(), nullptr);

  Step(s.world, 1);
  ASSERT_FLOAT_EQ(p.stateTime, 0);  // landed: Run has just begun
  EXPECT_EQ(p.currentState, State::Run);
  ExpectNear(s.rider.object->Position(), s.Landing(), "lands on the target at 0.5 s");
  EXPECT_EQ(s.rider.object->Parent(), s.stackParent);
  ExpectNear(s.rider.object->Position(), s.Landing(), "keeps its place under the new parent");
  EXPECT_EQ(s.car->ragdoll.Get(), s.rider.rigs[0]->boneHip.Get());
}

TEST(RiderJump, FollowsAMovingTargetAndLandsWhereItIsThen) {
  JumpScene s;
  s.Jump();
  for (int frame = 0; frame < 16; ++frame) {
    // The target moves before each step, so the last frame of the jump sees its final place: 16
    // moves of 0.5 take z from 10 to 18.
    s.target->SetPosition(s.target->Position() + Vec3(0, 0, 0.5f));
    Step(s.world, 1);
  }
  EXPECT_EQ(s.rider.player->currentState, State::Run);
  ExpectNear(s.rider.object->Position(), s.Landing(), "lands on the moved target");
}

TEST(RiderJump, SetStateDuringTheJumpStopsTheRiderWhereItIs) {
  JumpScene s;
  s.Jump();
  Step(s.world, 8);
  const Vec3 halfway = s.rider.object->Position();
  s.rider.player->SetState(State::Ready);
  // Together with the first eight this makes 28 frames, well past the 16 a full jump needs, so a
  // jump still running would show.
  Step(s.world, 20);
  EXPECT_EQ(s.rider.player->currentState, State::Ready);
  ExpectNear(s.rider.object->Position(), halfway, "stays where the jump was stopped");
  EXPECT_EQ(s.rider.object->Parent(), nullptr);
  EXPECT_EQ(s.car->ragdoll.Get(), nullptr);
}

TEST(RiderJump, ATargetThatDisappearsStopsTheJumpInsteadOfCrashing) {
  JumpScene s;
  s.Jump();
  Step(s.world, 4);
  s.world.Destroy(s.target);
  Step(s.world, 1);  // gone at the end of this frame
  const Vec3 where = s.rider.object->Position();
  // Only eight frames have passed by now, so the jump cannot have ended by landing, which would
  // give Run instead of Ready.
  Step(s.world, 3);
  EXPECT_EQ(s.rider.player->currentState, State::Ready);
  ExpectNear(s.rider.object->Position(), where, "stays where the target vanished");
  EXPECT_EQ(s.car->ragdoll.Get(), nullptr);
}

}  // namespace
