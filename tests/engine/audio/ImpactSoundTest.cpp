// A wall that thuds when something hits it: louder for harder hits, silent for a brush.
#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestKit.h"
#include "engine/audio/ImpactSound.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "tests/support/PhysicsScenes.h"

namespace {

namespace ps = physicsscenes;

// The pointers refer to components in the world of `sim`, so they are valid only as long as the
// scene is.
struct WallScene {
  ps::Sim sim;
  engine::ImpactSound* sound;
  engine::AudioSource* source;
  engine::Rigidbody* box;

  // A 100 kg box in the air, a wall one unit to its right, no gravity.
  WallScene() {
    engine::AudioSystem::Configure(sim.world, {engine::AudioOutput::None, ""});
    engine::Object* wall = ps::StaticBox(sim.world, {2, 0, 0}, {1, 4, 4}, "Wall");
    source = wall->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    sound = wall->AddComponent<engine::ImpactSound>();
    sound->clip = audiotest::Tone(0.3f);
    // Impulses are in N s. The 100 kg box carries 100 for each m/s, so if it stops dead, 4 m/s
    // gives 400, inside this range, and 12 m/s gives 1200, beyond its top.
    sound->minImpulse = 50;
    sound->fullImpulse = 800;
    box = ps::AddBody(sim.world.CreateObject("Box"), 100);
    box->Owner().AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    box->SetUseGravity(false);
  }
  // Thirty steps of 0.02 s are 0.6 s, so from the starting place a throw needs more than about 1.7
  // m/s to cross the one-unit gap.
  void Throw(float speed) {
    box->SetVelocity({speed, 0, 0});
    sim.Step(30);
  }
};

TEST(ImpactSound, AHardHitOnTheWallSoundsAndABrushDoesNot) {
  WallScene brush;
  // At 0.2 m/s the box moves only 0.12 units during the throw and would never reach the wall from
  // the origin. From here the gap is 0.05, so it does touch, and the silence is not for want of
  // contact.
  brush.box->Owner().SetPosition({0.95f, 0, 0});  // a hair's breadth from the wall
  brush.Throw(0.2f);                              // 100 kg at 0.2 m/s: at most 20 N s
  EXPECT_FALSE(brush.source->IsPlaying());
  EXPECT_EQ(brush.sound->LastVolume(), 0);

  WallScene hit;
  hit.Throw(4);
  // LastVolume is read instead of IsPlaying because the 0.3 s clip may already have ended within
  // the 0.6 s of the throw.
  EXPECT_GT(hit.sound->LastVolume(), 0);
  WallScene hard;
  hard.Throw(12);
  EXPECT_GT(hard.sound->LastVolume(), hit.sound->LastVolume());
  EXPECT_LE(hard.sound->LastVolume(), 1);
}

TEST(ImpactSound, TheSoundPlaysOnTheWallsSourceUntilItsClipEnds) {
  WallScene s;
  // The velocity is set directly, not through Throw, so that the loop can stop at the very step in
  // which the sound starts.
  s.box->SetVelocity({6, 0, 0});
  int frames = 0;
  while (!s.source->IsPlaying() && frames < 60) {
    s.sim.Step();
    ++frames;
  }
  ASSERT_TRUE(s.source->IsPlaying()) << "no sound within a second of the throw";
  // The 0.3 s clip plays out: fifteen more steps of 0.02 s and it is over.
  s.sim.Step(16);
  EXPECT_FALSE(s.source->IsPlaying());
}

struct LevelCase {
  float impulse, level;
};

class ImpactLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ImpactLevel, RisesFromAThirdAtTheSoftestToFullAtTheHardest) {
  engine::World world;
  auto* sound = world.CreateObject("Wall")->AddComponent<engine::ImpactSound>();
  sound->minImpulse = 100;
  sound->fullImpulse = 400;
  sound->volume = 0.9f;
  // VolumeFor is asked directly, so no collision, clip or source is needed.
  EXPECT_NEAR(sound->VolumeFor(GetParam().impulse), GetParam().level, 1e-5);
}

TEST(ImpactSound, WithNoSpanBetweenSoftAndFullEveryHitThatSoundsIsFull) {
  engine::World world;
  auto* sound = world.CreateObject("Wall")->AddComponent<engine::ImpactSound>();
  // Equal limits leave a span of zero, which an interpolation between them would divide by.
  sound->minImpulse = sound->fullImpulse = 100;
  sound->volume = 0.7f;
  EXPECT_EQ(sound->VolumeFor(99), 0);
  EXPECT_FLOAT_EQ(sound->VolumeFor(100), 0.7f);
}

TEST(ImpactSound, ComesFromTheSceneFileAndBadValuesAreRefused) {
  engine::World world;
  // Splices the given fields into the ImpactSound entry, overwrites the same file and loads it
  // into the same world.
  auto load = [&](const std::string& fields) {
    const auto path = audiotest::TempPath("impact.json");
    std::ofstream(path) << R"({"assets": {"clips": {"Thud": {"synth": "crash"}}},
      "objects": [{"name": "Wall", "components": [{"type": "AudioSource"},
      {"type": "ImpactSound", "clip": "Thud", )" +
                               fields + "}]}]}";
    world.LoadSceneFile(path);
  };
  load(R"("minImpulse": 10, "fullImpulse": 20, "volume": 0.5, "minInterval": 0.3)");
  auto* s = world.Find("Wall")->GetComponent<engine::ImpactSound>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->clip, nullptr);
  EXPECT_FLOAT_EQ(s->minImpulse, 10);
  EXPECT_FLOAT_EQ(s->fullImpulse, 20);
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_FLOAT_EQ(s->minInterval, 0.3f);
  // Each string holds one bad value and leaves the other fields out, so the refusal can only be
  // due to that value.
  for (const char* bad :
       {R"("volume": 1.5)", R"("minInterval": -1)", R"("minImpulse": -5)", R"("fullImpulse": -5)"})
    EXPECT_THROW(load(bad), engine::SceneError) << bad;
}

// Below the minimum the level is 0; from there it climbs in a straight line from a third of the
// volume to all of it. With 0.9, impulse 100 gives 0.3, and 250, half-way to 400, gives 0.9 * (1/3
// + 2/3 * 0.5) = 0.6. Anything above 400 stays at 0.9.
INSTANTIATE_TEST_SUITE_P(Impulses, ImpactLevel,
                         ::testing::Values(LevelCase{0, 0}, LevelCase{99, 0}, LevelCase{100, 0.3f},
                                           LevelCase{250, 0.6f}, LevelCase{400, 0.9f},
                                           LevelCase{5000, 0.9f}));

TEST(ImpactSound, HitsInQuickSuccessionMakeOneSound) {
  WallScene s;
  // Far longer than the two throws together, which simulate 1.2 s.
  s.sound->minInterval = 10;  // seconds
  s.Throw(6);
  const float first = s.sound->LastVolume();
  ASSERT_GT(first, 0);
  // Pulled back and thrown again, harder, within the interval: no second sound.
  s.box->Owner().SetPosition({0, 0, 0});
  s.Throw(12);
  // The second throw has twice the speed, so a second sound would be expected to raise LastVolume;
  // an unchanged value shows that the hit was passed over.
  EXPECT_EQ(s.sound->LastVolume(), first);
}

}  // namespace
