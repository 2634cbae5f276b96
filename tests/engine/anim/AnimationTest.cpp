// The legacy player and the state machine: clips by name, wrap modes, cross-fades that
// blend poses, and what happens with names that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/core/World.h"
#include "tests/support/TempDir.h"

using engine::Animation;
using engine::AnimationClip;
using engine::Animator;
using engine::Json;
using engine::Object;
using engine::Vec3;
using engine::World;

namespace {

// Twenty frames make one second, and the tests work out their expected poses from that: they step
// a small figure a whole number of frames and compare its arm, or the player's state, with what
// the clip's keys give at that time. A Slide clip, for example, moves the arm 10 units in a
// second, so 0.5 per frame. The frame counts and expected numbers below are mostly plain literals,
// so a different step here would put them out.
constexpr float kFrame = 0.05f;

// The name is written into the parsed JSON, so a clip built here goes through the same Parse
// checks as its text, and the name given as argument replaces one in the text.
std::shared_ptr<AnimationClip> Clip(const char* name, const char* text) {
  Json j = Json::parse(text);
  j["name"] = name;
  return AnimationClip::Parse(j);
}

// "Arm" moves from x 0 to 10 over one second.
std::shared_ptr<AnimationClip> Slide(const char* name, const char* wrap) {
  // Two keys a second apart make the clip 1 s long, so a time in seconds and a share of the clip
  // are the same number in the tests that use it.
  Json j =
      Json::parse(R"({"curves": [{"path": "Arm", "position": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})");
  j["wrap"] = wrap;
  j["name"] = name;
  return AnimationClip::Parse(j);
}

// Two held poses: "Rest" (x 0, scale 2) and "Reach" (x 10, turned 90° about y).
std::shared_ptr<AnimationClip> RestPose() {
  // One key at time 0 and no "length" give a clip of length 0. That matters to the state machine,
  // whose CrossFade takes its duration as a share of the length of the state it leaves.
  return Clip("Rest", R"({"wrap": "clampForever", "curves": [{"path": "Arm",
      "position": [[0, 0, 0, 0]], "rotation": [[0, 0, 0, 0]], "scale": [[0, 2, 2, 2]]}]})");
}
std::shared_ptr<AnimationClip> ReachPose() {
  // The explicit length of 2 s gives this single-key pose something to take a share of. It has no
  // scale curve on purpose: the cross-fade test checks what becomes of a property that only the
  // other clip animates.
  return Clip("Reach", R"({"wrap": "clampForever", "length": 2, "curves": [{"path": "Arm",
      "position": [[0, 10, 0, 0]], "rotation": [[0, 0, 90, 0]]}]})");
}

// A world of its own with one figure and its arm. The members are initialised in the order they
// are declared, so world must come before root and root before arm. The names count too: the
// clips' curves find the object by the path "Arm", and the log tests look for "Figure".
struct Rig {
  World world;
  Object* root = world.CreateObject("Figure");
  Object* arm = world.CreateObject("Arm", root);
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  // The list must not be empty, because the legacy player takes its first clip as the one to start
  // with. A state machine is given no default state here and enters the first clip of the list, so
  // the order of the list picks the starting state.
  template <class T>
  T* Add(std::vector<std::shared_ptr<AnimationClip>> clips) {
    // Added while the figure is switched off, so that the clips are in place when it starts.
    root->SetActive(false);
    T* player = root->AddComponent<T>();
    player->clips = std::move(clips);
    // Read from player->clips because the parameter has just been moved from. The branch is chosen
    // at compile time, so a player type other than Animation needs no clip member.
    if constexpr (std::is_same_v<T, Animation>) player->clip = player->clips.front();
    root->SetActive(true);
    return player;
  }
  // The heading in degrees of the arm's turned forward axis. It is signed: a turn of 355° reads as
  // -5.
  float Yaw() const { return engine::YawOf(arm->LocalRotation() * engine::kForward); }
};

// ---------------------------------------------------------------- wrap modes

struct WrapCase {
  const char* name;
  const char* wrap;
  // The time played is frames x 0.05 s, so 25 frames are 1.25 s, a quarter of a second into the
  // second round of a looping 1 s clip, where x is 2.5 again.
  int frames;  // of 0.05 s
  float x;
  bool playing;
};

// Carries no state: each case builds its own Rig, so no time or pose passes from one to the next.
class WrapMode : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapMode, PosesByTheWrapOfTheClip) {
  const WrapCase& c = GetParam();
  Rig rig;
  Animation* a = rig.Add<Animation>({Slide("Slide", c.wrap)});
  rig.Frames(c.frames);
  EXPECT_NEAR(rig.arm->LocalPosition().x, c.x, 1e-3);
  // The pose alone cannot tell "once" from "clampForever", as both hold x 10 after 2 s. Only
  // whether the clip still counts as playing sets them apart.
  EXPECT_EQ(a->IsPlaying("Slide"), c.playing);
}

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapMode,
    ::testing::Values(WrapCase{"LoopMidway", "loop", 5, 2.5f, true},
                      WrapCase{"LoopWrapsAround", "loop", 25, 2.5f, true},
                      WrapCase{"ClampHoldsTheLastKeyAndPlaysOn", "clampForever", 40, 10, true},
                      WrapCase{"OnceEndsOnTheLastKeyAndStops", "once", 40, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the legacy player, the state machine does not leave a "once" clip that has ended. Its
// state time also runs on past the clip's length: 40 frames give 2 s in a clip of 1 s.
TEST(AnimationClipTiming, AStateMachineHoldsTheLastPoseOfAOnceClipInItsState) {
  Rig rig;
  Animator* a = rig.Add<Animator>({Slide("Fall", "once")});
  rig.Frames(40);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 10, 1e-3);
  EXPECT_EQ(a->CurrentState(), "Fall");
  EXPECT_NEAR(a->StateTime(), 2.0f, 1e-3);
}

// ---------------------------------------------------------------- one clip alone

// A clip playing alone, each object animated by one curve, is posed without the blending
// tables; the same keys written as two curves of one object take the blending way. Both must
// give the same pose to the bit, while fading in and at full weight, for every property.
TEST(OneClip, PosesToTheBitAsTheBlendOfTheSameKeys) {
  const char* together = R"({"curves": [{"path": "Arm",
      "position": [[0, 0, 1, 0], [1, 10, 2, -3]], "rotation": [[0, 10, 0, 5], [1, -40, 90, 5]],
      "scale": [[0, 1, 1, 1], [1, 3, 2, 1]]}]})";
  const char* apart = R"({"curves": [{"path": "Arm", "position": [[0, 0, 1, 0], [1, 10, 2, -3]],
      "scale": [[0, 1, 1, 1], [1, 3, 2, 1]]},
      {"path": "Arm", "rotation": [[0, 10, 0, 5], [1, -40, 90, 5]]}]})";
  Rig one, two;
  // Both arms get the same pose, away from the default, before the player is added, so that the
  // fade starts from something a wrong blend would show.
  for (Rig* r : {&one, &two}) {
    r->arm->SetLocalPosition({0.5f, 0.25f, 0});
    r->arm->SetLocalRotation(engine::FromEuler({0, 30, 0}));
    r->arm->SetLocalScale({2, 2, 2});
  }
  Animation* a = one.Add<Animation>({RestPose(), Clip("Move", together)});
  Animation* b = two.Add<Animation>({RestPose(), Clip("Move", apart)});
  // Rest is stopped before the first frame, so that Move fades in alone. With Rest still playing,
  // both figures would blend two clips and the way for a single clip would not be compared.
  a->Stop("Rest");
  b->Stop("Rest");
  a->CrossFade("Move", 0.4f);
  b->CrossFade("Move", 0.4f);
  // The fade of 0.4 s covers the first 8 frames, and the remaining 6 run at full weight, so both
  // stages are compared. EXPECT_EQ is meant here: a tolerance would hide a difference in rounding
  // between the two ways.
  for (int frame = 0; frame < 14; ++frame) {
    one.Frames(1);
    two.Frames(1);
    EXPECT_EQ(one.arm->LocalPosition(), two.arm->LocalPosition()) << "frame " << frame;
    EXPECT_EQ(one.arm->LocalRotation(), two.arm->LocalRotation()) << "frame " << frame;
    EXPECT_EQ(one.arm->LocalScale(), two.arm->LocalScale()) << "frame " << frame;
  }
  // Two figures that both stood still would also be equal. At 0.7 s with full weight the slide
  // from 0 to 10 must give 7, whatever the arm's own position was.
  EXPECT_NEAR(one.arm->LocalPosition().x, 7, 1e-3) << "at 0.7 s";
  EXPECT_GT(glm::length(one.arm->LocalPosition() - Vec3(0.5f, 0.25f, 0)), 1) << "it moved";
}

// Each axis of a rotation curve is worked out again as soon as its angle changes.
TEST(OneClip, AnAngleThatHeldAndThenTurnsIsFollowed) {
  Rig rig;
  rig.Add<Animation>({Clip("Turn", R"({"wrap": "clampForever", "curves": [{"path": "Arm",
      "rotation": [[0, 0, 0, 0], [0.5, 0, 0, 0], [1, 20, 90, -30]]}]})")});
  rig.Frames(5);
  EXPECT_NEAR(rig.Yaw(), 0, 1e-3);
  rig.Frames(10);  // 0.75 s: half way from the held keys to the last one
  const engine::Quat expected = engine::FromEuler({10, 45, -15});
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product: 1 means equal whichever sign came out.
  EXPECT_NEAR(std::abs(glm::dot(rig.arm->LocalRotation(), expected)), 1, 1e-6);
  rig.Frames(10);
  EXPECT_NEAR(std::abs(glm::dot(rig.arm->LocalRotation(), engine::FromEuler({20, 90, -30}))),
              1, 1e-6);
}

// ---------------------------------------------------------------- cross-fades

TEST(CrossFade, TheLegacyPlayerBlendsBothPosesMidway) {
  Rig rig;
  // Set before the player is added, this is the scale the arm has of its own. Half way through the
  // fade it mixes with Rest's 2 to give 0.5 x 2 + 0.5 x 1 = 1.5.
  rig.arm->SetLocalScale({1, 1, 1});
  Animation* a = rig.Add<Animation>({RestPose(), ReachPose()});
  rig.Frames(2);
  EXPECT_NEAR(rig.arm->LocalScale().x, 2, 1e-4);
  a->CrossFade("Reach", 1.0f);
  rig.Frames(10);  // half way
  EXPECT_NEAR(rig.arm->LocalPosition().x, 5, 1e-3);
  EXPECT_NEAR(rig.Yaw(), 45, 0.01);
  // Reach leaves the scale alone: it eases back to the arm's own scale from before.
  EXPECT_NEAR(rig.arm->LocalScale().x, 1.5f, 1e-3);
  EXPECT_TRUE(a->IsPlaying("Rest"));
  // The second ten frames complete the 1 s fade. Only then does Rest stop playing; until then both
  // clips count as playing.
  rig.Frames(10);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 10, 1e-3);
  EXPECT_NEAR(rig.Yaw(), 90, 0.01);
  EXPECT_FALSE(a->IsPlaying("Rest"));
  EXPECT_TRUE(a->IsPlaying("Reach"));
}

TEST(CrossFade, TheStateMachineTakesItsTransitionAsAShareOfTheStateItLeaves) {
  Rig rig;
  // Reach comes first so that it is the state being left. Half of its 2 s makes a fade of 1 s, so
  // 10 frames reach the middle and 20 the end.
  Animator* a = rig.Add<Animator>({ReachPose(), RestPose()});  // Reach lasts 2 s
  EXPECT_EQ(a->CurrentState(), "Reach");
  rig.Frames(1);
  a->CrossFade("Rest", 0.5f);  // 1 s
  // The state changes its name as soon as the fade is asked for, not when it ends. IsInTransition
  // tells whether the old pose still has a part.
  EXPECT_EQ(a->CurrentState(), "Rest");
  rig.Frames(10);
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_NEAR(rig.arm->LocalPosition().x, 5, 1e-3);
  EXPECT_NEAR(rig.Yaw(), 45, 0.01);
  rig.Frames(10);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_NEAR(rig.arm->LocalPosition().x, 0, 1e-3);
}

TEST(CrossFade, InFixedTimeTakesSeconds) {
  Rig rig;
  Animator* a = rig.Add<Animator>({ReachPose(), RestPose()});
  // Five frames are 0.25 s, half of a fade of 0.5 s, so x is 5. Taken as a share of Reach's 2 s,
  // the fade would last 1 s and be only a quarter of the way in, with x still at 7.5.
  a->CrossFadeInFixedTime("Rest", 0.5f);
  rig.Frames(5);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 5, 1e-3);
}

// Two turns whose quaternions lie on opposite sides (0° and 350° about y) blend the short
// way round: midway is 355°, not the far side.
TEST(CrossFade, BlendsTurnsTheShortWayRound) {
  Rig rig;
  Animation* a = rig.Add<Animation>({RestPose(), Clip("Back", R"({"wrap": "clampForever",
      "curves": [{"path": "Arm", "rotation": [[0, 0, 350, 0]]}]})")});
  rig.Frames(1);
  a->CrossFade("Back", 1.0f);
  rig.Frames(10);
  EXPECT_NEAR(rig.Yaw(), -5, 0.05);
}

// A "once" clip faded in stops at its end also while the fade is still blending it.
TEST(CrossFade, AOnceClipStopsAtItsEndInTheMiddleOfTheFade) {
  Rig rig;
  Animation* a = rig.Add<Animation>({Slide("Loop", "loop"), Slide("Once", "once")});
  // The fade is twice as long as the clip it brings in, so Once ends at 1 s with the fade half
  // done. After 21 frames (1.05 s) it has stopped, while Loop, not yet faded out, still plays.
  a->CrossFade("Once", 2.0f);
  rig.Frames(19);  // 0.95 s of its 1 s
  EXPECT_TRUE(a->IsPlaying("Once"));
  rig.Frames(2);
  EXPECT_FALSE(a->IsPlaying("Once"));
  EXPECT_TRUE(a->IsPlaying("Loop"));
}

// Pedestrians ask for their walk or death every physics step; the fade must still end and
// the target must not start over.
TEST(CrossFade, AskingAgainEveryStepNeitherHoldsTheFadeBackNorRestarts) {
  Rig rig;
  Animation* legacy = rig.Add<Animation>({RestPose(), Slide("Walk", "loop")});
  for (int i = 0; i < 6; ++i) {
    legacy->CrossFade("Walk", 0.1f);
    rig.Frames(1);
  }
  EXPECT_FALSE(legacy->IsPlaying("Rest"));
  EXPECT_NEAR(legacy->PlayTime("Walk"), 6 * kFrame, 1e-4);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 3, 1e-3);

  Rig other;
  Animator* machine = other.Add<Animator>({RestPose(), Slide("Death", "clampForever")});
  for (int i = 0; i < 6; ++i) {
    // A tenth of length 0 is no time at all, so the first request switches at once. The later ones
    // ask for the state that is already current and must leave its time running.
    machine->CrossFade("Death", 0.1f);  // of Rest's length (0): at once
    other.Frames(1);
  }
  EXPECT_NEAR(machine->StateTime(), 6 * kFrame, 1e-4);
  EXPECT_NEAR(other.arm->LocalPosition().x, 3, 1e-3);
}

// ---------------------------------------------------------------- the state machine

TEST(Animator, ListsItsClipsEntersTheDefaultStateAndPlaysAStateByName) {
  Rig rig;
  // Add is not used here, because the default state too has to be set before the figure is
  // switched on. It names the second clip, so that entering the first one would be noticed.
  rig.root->SetActive(false);
  Animator* a = rig.root->AddComponent<Animator>();
  a->clips = {Slide("Idle", "loop"), ReachPose(), Slide("Wave", "loop")};
  a->defaultState = "Reach";
  rig.root->SetActive(true);
  std::vector<std::string> names;
  for (const auto& c : a->Clips()) names.push_back(c->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Reach", "Wave"}));
  EXPECT_TRUE(a->HasState("Wave"));
  rig.Frames(1);
  EXPECT_EQ(a->CurrentState(), "Reach");
  EXPECT_NEAR(rig.arm->LocalPosition().x, 10, 1e-4);

  a->Play("Wave");
  rig.Frames(4);
  EXPECT_EQ(a->CurrentState(), "Wave");
  EXPECT_NEAR(rig.arm->LocalPosition().x, 2, 1e-3);
  a->Play("Wave");  // the state that plays goes on
  rig.Frames(2);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 3, 1e-3);
  // With a start time given, the state jumps even though it is already playing: from 0.5 one frame
  // leads to 0.55 and x 5.5. Without it, the call above let the state go on from 0.2 s to 0.3 s.
  a->Play("Wave", 0.5f);
  rig.Frames(1);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 5.5f, 1e-3);
}

// Playing the state a fade is heading to ends the fade at once: the state is then the only
// one, at full weight, and goes on from where it was.
TEST(Animator, PlayingTheStateBeingFadedToEndsTheFade) {
  Rig rig;
  Animator* a = rig.Add<Animator>({RestPose(), Slide("Walk", "loop")});
  rig.Frames(1);
  a->CrossFadeInFixedTime("Walk", 1.0f);
  rig.Frames(4);  // Walk at 0.2 s, a fifth of the way in
  ASSERT_TRUE(a->IsInTransition());
  a->Play("Walk");
  EXPECT_FALSE(a->IsInTransition());
  // One more frame brings Walk to 0.25 s and x 2.5. A restart would give 0.5, and a fade still
  // running would mix in Rest's 0 and give about 0.6.
  rig.Frames(1);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 2.5f, 1e-3);
}

// Two frames at double speed play 0.2 s, so x is 2. The world's time scale of 0 then stops the
// state machine although frames still run.
TEST(Animator, SpeedScalesTimeAndAPausedGameStandsStill) {
  Rig rig;
  Animator* a = rig.Add<Animator>({Slide("Walk", "loop")});
  a->speed = 2;
  rig.Frames(2);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 2, 1e-3);
  rig.world.GetTime().timeScale = 0;
  rig.Frames(5);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 2, 1e-3);
}

// ---------------------------------------------------------------- names that are not there

struct UnknownCase {
  const char* name;
  // Gets both players and uses one. The test then checks both, so the call must not disturb the
  // other figure either.
  std::function<void(Animation&, Animator&)> call;
};

class UnknownName : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownName, LogsAndChangesNothing) {
  Rig legacyRig, machineRig;
  Animation* legacy = legacyRig.Add<Animation>({Slide("Walk", "loop"), ReachPose()});
  Animator* machine = machineRig.Add<Animator>({Slide("Walk", "loop"), ReachPose()});
  legacyRig.Frames(4);
  machineRig.Frames(4);
  // Captured only from here, so the single line counted below comes from the call and not from
  // setting up the figures.
  engine::LogCapture log;
  GetParam().call(*legacy, *machine);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("'Jump'")) << "the line names the missing clip";
  EXPECT_TRUE(log.Contains("Figure")) << "and the object";
  // After 4 frames x was 2. Two more must bring it to 3, which shows that the failed request
  // neither stopped nor restarted the clip that was playing.
  legacyRig.Frames(2);
  machineRig.Frames(2);
  EXPECT_TRUE(legacy->IsPlaying("Walk"));
  EXPECT_FALSE(legacy->IsPlaying("Reach"));
  EXPECT_EQ(machine->CurrentState(), "Walk");
  EXPECT_NEAR(legacyRig.arm->LocalPosition().x, 3, 1e-3);
  EXPECT_NEAR(machineRig.arm->LocalPosition().x, 3, 1e-3);
}

// Each case asks for 'Jump', which is in neither figure's list. The legacy Play also reports the
// failure through its result.
INSTANTIATE_TEST_SUITE_P(
    Table, UnknownName,
    ::testing::Values(
        UnknownCase{"LegacyPlay", [](Animation& a, Animator&) { EXPECT_FALSE(a.Play("Jump")); }},
        UnknownCase{"LegacyCrossFade", [](Animation& a, Animator&) { a.CrossFade("Jump", 0.2f); }},
        UnknownCase{"StatePlay", [](Animation&, Animator& m) { m.Play("Jump"); }},
        UnknownCase{"StatePlayAt", [](Animation&, Animator& m) { m.Play("Jump", 0.5f); }},
        UnknownCase{"StateCrossFade", [](Animation&, Animator& m) { m.CrossFade("Jump", 0.1f); }},
        UnknownCase{"StateCrossFadeInFixedTime",
                    [](Animation&, Animator& m) { m.CrossFadeInFixedTime("Jump", 0.1f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationPaths, AMissingObjectIsLoggedOnceAndTheRestStillMoves) {
  Rig rig;
  // The capture has to exist before the player is added, so that the message counts whether the
  // path is looked up at the start or in a frame. One line after four frames means that it is not
  // repeated each frame.
  engine::LogCapture log;
  rig.Add<Animation>({Clip("Walk", R"({"curves": [
      {"path": "Leg", "position": [[0, 0, 0, 0], [1, 5, 0, 0]]},
      {"path": "Arm", "position": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})")});
  rig.Frames(4);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 2, 1e-3);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("no object at 'Leg'"));
}

// ---------------------------------------------------------------- enabling and frame order

TEST(AnimationLifecycle, ADisabledPlayerHoldsItsPoseAndGoesOnWhenEnabled) {
  Rig rig;
  Animation* a = rig.Add<Animation>({Slide("Walk", "loop")});
  rig.Frames(4);
  a->SetEnabled(false);
  // Moved by hand to a place the slide never reaches, so that one more pose written by the
  // disabled player would show.
  rig.arm->SetLocalPosition({-1, 0, 0});
  rig.Frames(4);
  EXPECT_NEAR(rig.arm->LocalPosition().x, -1, 1e-4) << "nothing animates it now";
  a->SetEnabled(true);
  // The clip's time stood still while the player was disabled: 0.2 s before and 0.1 s after give x
  // 3. Had it run on through the four frames between, x would be 5.
  rig.Frames(2);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 3, 1e-3);
  // Stopping leaves the arm where the clip last put it; it does not go back to the pose it had
  // before.
  a->StopAll();
  rig.Frames(2);
  EXPECT_NEAR(rig.arm->LocalPosition().x, 3, 1e-3);
}

// Reads the arm's pose in LateUpdate.
class PoseReader : public engine::Component {
 public:
  // -1 lies outside the slide's range of 0 to 10, so a callback that never ran cannot pass for a
  // reading.
  float seenInUpdate = -1, seenInLate = -1;
  void Update() override { seenInUpdate = Arm().x; }
  void LateUpdate() override { seenInLate = Arm().x; }

 private:
  // Looked up from the owner on each call and used directly, so the component must sit on an
  // object that has a child named "Arm".
  Vec3 Arm() const { return Owner().FindPath("Arm")->LocalPosition(); }
};
DASHPILE_COMPONENT(PoseReader)

TEST(AnimationLifecycle, PosesComeAfterUpdateAndBeforeLateUpdate) {
  Rig rig;
  rig.Add<Animation>({Slide("Walk", "loop")});
  auto* reader = rig.root->AddComponent<PoseReader>();
  rig.Frames(2);
  // In the second frame Update still sees the pose of the first, 0.5, and LateUpdate already sees
  // the new one, 1.0. Code that corrects an animated pose therefore belongs in LateUpdate.
  EXPECT_NEAR(reader->seenInUpdate, 0.5f, 1e-3);
  EXPECT_NEAR(reader->seenInLate, 1.0f, 1e-3);
}

// ---------------------------------------------------------------- posing only for drawing

// The arm slides along x; "Turn" turns it about y and leaves its position alone.
std::shared_ptr<AnimationClip> TurnOnly() {
  return Clip("Turn", R"({"curves": [{"path": "Arm", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})");
}

// The step runs on the twin and on the owed figure alike, so it must do the same to both and keep
// no state between the two calls.
struct OwedCase {
  const char* name;
  // What happens after 7 frames of sliding, to both figures alike.
  std::function<void(Rig&, Animator&)> then;
  // When false, nothing is drawn, so the step itself must have brought the pose up to date.
  bool draws;  // a picture is drawn then
};

class PoseOnlyToDraw : public ::testing::TestWithParam<OwedCase> {};

// A figure that is only drawn, in a world that poses such figures only before drawing, shows
// at every picture (and wherever it stops being animated) exactly the pose of a twin posed
// every frame.
TEST_P(PoseOnlyToDraw, ShowsThePoseOfATwinPosedEveryFrame) {
  Rig every, drawn;
  Animator* twin = every.Add<Animator>({Slide("Slide", "loop"), TurnOnly()});
  drawn.world.GetSystem<engine::AnimationSystem>().SetPoseEachFrame(false);
  Animator* owed = drawn.Add<Animator>({Slide("Slide", "loop"), TurnOnly()});
  // Both settings are needed: the world must not pose each frame, and the player must be marked as
  // only drawn. The last test of this section leaves this one unset and gets a pose in every
  // frame.
  owed->poseOnlyToDraw = true;
  every.Frames(7);
  drawn.Frames(7);
  // Shows that the slide has really moved the twin (7 frames, x 3.5). Otherwise the exact
  // comparisons at the end could pass with two arms that never moved.
  ASSERT_GT(every.arm->LocalPosition().x, 0);
  EXPECT_EQ(drawn.arm->LocalPosition(), Vec3(0)) << "not posed while nobody draws it";
  GetParam().then(every, *twin);
  GetParam().then(drawn, *owed);
  if (GetParam().draws) drawn.world.GetSystem<engine::AnimationSystem>().PoseForDrawing();
  EXPECT_EQ(drawn.arm->LocalPosition(), every.arm->LocalPosition());
  EXPECT_EQ(drawn.arm->LocalRotation(), every.arm->LocalRotation());
}

INSTANTIATE_TEST_SUITE_P(
    Animator, PoseOnlyToDraw,
    ::testing::Values(
        OwedCase{"DrawnAtOnce", [](Rig&, Animator&) {}, true},
        OwedCase{"AnotherStatePlays",
                 [](Rig& rig, Animator& a) {
                   // Turn has no position curve, so this also checks what becomes of the slide's
                   // position when its state is left with no picture drawn in between.
                   a.Play("Turn");
                   rig.Frames(3);
                 },
                 true},
        OwedCase{"AFadeShorterThanAFrame",
                 [](Rig& rig, Animator& a) {
                   // Half a frame long, the fade begins and ends within a single step, so the
                   // state being left drops out without a frame in which both are blended.
                   a.CrossFadeInFixedTime("Turn", kFrame / 2);
                   rig.Frames(3);
                 },
                 true},
        OwedCase{"SwitchedOff", [](Rig&, Animator& a) { a.SetEnabled(false); }, false},
        OwedCase{"PosedEveryFrameAgain",
                 [](Rig& rig, Animator&) {
                   // No frame follows the switch, so the pose that is owed must be caught up by
                   // the call itself.
                   rig.world.GetSystem<engine::AnimationSystem>().SetPoseEachFrame(true);
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PoseOnlyToDraw, AFigureThatIsReadIsPosedEveryFrameAllTheSame) {
  Rig every, read;
  every.Add<Animator>({Slide("Slide", "loop")});
  read.world.GetSystem<engine::AnimationSystem>().SetPoseEachFrame(false);
  // Not marked as only drawn, and PoseForDrawing is never called, so a pose here can only come
  // from the frames themselves.
  read.Add<Animator>({Slide("Slide", "loop")});
  every.Frames(5);
  read.Frames(5);
  EXPECT_EQ(read.arm->LocalPosition(), every.arm->LocalPosition());
}

// ---------------------------------------------------------------- scene files

std::string WriteScene(const std::string& name, const std::string& text) {
  const std::string path = (testsupport::TempDir() / name).string();
  // The stream is a temporary that closes at the end of this statement, so the text is fully
  // written before the path is handed to the loader. A file of the same name is overwritten.
  std::ofstream(path) << text;
  return path;
}

TEST(AnimationScene, ClipsLoadFromTheSceneAndACopyAnimatesItsOwnObjects) {
  World world;
  world.LoadSceneFile(WriteScene("walkers.json", R"({
    "assets": {"animationClips": {
      "Walking": {"wrap": "loop", "curves": [
        {"path": "Hips/LegL", "rotation": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]]}]},
      "Death_02": {"wrap": "clampForever", "curves": [
        {"path": "", "rotation": [[0, 0, 0, 0], [0.5, -90, 0, 0]]}]}}},
    "objects": [{"name": "Walker", "components": [
        {"type": "Animation", "clip": "Walking", "clips": ["Walking", "Death_02"]}],
      "children": [{"name": "Hips", "children": [{"name": "LegL"}]}]}]})"));
  Object* walker = world.Find("Walker");
  // Copied before the first frame, so that the copy's legs have not been animated yet and must
  // still be straight at the end.
  Object* copy = world.Instantiate(*walker, nullptr);
  copy->GetComponent<Animation>()->Play("Death_02");
  for (int i = 0; i < 4; ++i) world.Frame(kFrame);  // 0.2 s
  auto pitch = [](Object* o) { return engine::ToEuler(o->LocalRotation()).x; };
  // At 0.2 s the leg is two fifths of the way from 30° to -30°: 30 - 24 = 6. The copy falls at the
  // same rate of 90° in half a second, so it is at -36°, which ToEuler reports as 324°.
  EXPECT_NEAR(pitch(walker->FindPath("Hips/LegL")), 6, 1e-2);
  EXPECT_NEAR(pitch(copy), 360 - 36, 1e-2);
  EXPECT_NEAR(pitch(copy->FindPath("Hips/LegL")), 0, 1e-3) << "the copy's death leaves its legs";
  EXPECT_NEAR(pitch(walker), 0, 1e-3);
  EXPECT_TRUE(walker->GetComponent<Animation>()->IsPlaying("Walking"));
}

struct BadClipCase {
  const char* name;
  const char* clip;
  // Only a part of the whole message, so a case can check the wording of the problem without
  // repeating the file and the clip.
  const char* message;
};

class BadAnimationClip : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadAnimationClip, IsRefusedNamingTheSceneTheClipAndTheProblem) {
  World world;
  // The case's text is put in as the value of "Walk", so it must be valid JSON by itself;
  // otherwise the file would fail as a whole and not for the clip's content.
  const std::string text = std::string(R"({"assets": {"animationClips": {"Walk": )") +
                           GetParam().clip + R"(}}, "objects": []})";
  try {
    world.LoadSceneFile(WriteScene("bad-anim.json", text));
    // FAIL leaves the test at once. An exception of another type is not caught below and fails the
    // test as well, so the refusal must come as a SceneError.
    FAIL() << "loaded a bad clip";
  } catch (const engine::SceneError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("bad-anim.json"), std::string::npos) << m;
    EXPECT_NE(m.find("assets/animationClips/Walk"), std::string::npos) << m;
    EXPECT_NE(m.find(GetParam().message), std::string::npos) << m;
  }
}

// Curves and keys are counted from 0 in the messages, so the third scale key, whose time falls
// from 0.5 to 0.2, is key 2. The misspelt 'positon' is the input under test and is repeated in its
// message; correcting it would make the clip valid.
INSTANTIATE_TEST_SUITE_P(
    Table, BadAnimationClip,
    ::testing::Values(
        BadClipCase{"KeyTooShort", R"({"curves": [{"path": "A", "position": [[0, 1, 2]]}]})",
                    "curve 0 position key 0: expected [time, x, y, z]"},
        BadClipCase{"TimesGoBack",
                    R"({"curves": [{"path": "A", "scale": [[0, 1, 1, 1], [0.5, 1, 1, 1],
                        [0.2, 1, 1, 1]]}]})",
                    "curve 0 scale key 2: times must rise"},
        BadClipCase{"NegativeTime", R"({"curves": [{"rotation": [[-1, 0, 0, 0]]}]})",
                    "time below 0"},
        BadClipCase{"UnknownWrap", R"({"wrap": "pingPong", "curves": []})",
                    "unknown wrap 'pingPong' (loop, once, clampForever)"},
        BadClipCase{"UnknownCurveKey", R"({"curves": [{"path": "A", "positon": [[0, 0, 0, 0]]}]})",
                    "curve 0: unknown key 'positon'"},
        BadClipCase{"UnknownClipKey", R"({"loop": true})", "unknown key 'loop'"},
        BadClipCase{"NegativeLength", R"({"length": -1, "curves": []})",
                    "'length' must be a number >= 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationClipFormat, LengthDefaultsToTheLastKey) {
  auto clip = Clip("Wave", R"({"curves": [{"path": "A", "position": [[0, 0, 0, 0], [0.4, 1, 0, 0]]},
      {"path": "B", "scale": [[0.2, 1, 1, 1], [1.5, 2, 2, 2]]}]})");
  // The last key counts over all curves and properties: 0.4 for A's position, 1.5 for B's scale. A
  // clip that names no wrap loops.
  EXPECT_FLOAT_EQ(clip->length, 1.5f);
  EXPECT_EQ(clip->wrap, AnimationClip::Wrap::Loop);
  // Euler angles interpolate as written: a whole turn is a whole turn.
  auto spin = Clip("Spin", R"({"curves": [{"rotation": [[0, 0, 0, 0], [1, 360, 0, 0]]}]})");
  // Blending rotations instead of angles would see the same turn at both ends and give 0° half
  // way. Sampling the angles gives 180°.
  EXPECT_NEAR(AnimationClip::Sample(spin->curves[0].rotation, 0.5f).x, 180, 1e-4);
}

}  // namespace
