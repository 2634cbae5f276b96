// Particle systems: play, stop, bursts, the end of a cycle, and their own random numbers.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/render/DestroyAfter.h"
#include "engine/render/ParticleSystem.h"

using engine::ParticleSystem;

namespace {

// Runs particle systems in a World stepped at a fixed 60 frames a second, so the number of live
// particles can be worked out from rates, burst times and lifetimes. MakeSystem supplies a system
// with no steady emission, and each test adds the rate, bursts or direct Emit it needs. Lifetime
// ranges with equal ends keep chance out of the counts. The last two tests take their settings
// from scene JSON, one accepted and one refused.
constexpr float kFrame = 1 / 60.0f;

// The object is switched off while its fields are set, because playOnAwake takes effect on
// activation. The world owns the result, so the pointer must not outlive it.
ParticleSystem* MakeSystem(engine::World& world, bool playOnAwake) {
  engine::Object* o = world.CreateObject("Smoke");
  o->SetActive(false);  // set up before it wakes, as a scene or a copy would be
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = playOnAwake;
  ps->emissionRate = 0;
  // Equal ends make every lifetime exactly one second.
  ps->startLifetime = {1, 1};
  o->SetActive(true);
  return ps;
}

TEST(Particles, PlayStopAndIsPlaying) {
  engine::World world;
  ParticleSystem* ps = MakeSystem(world, false);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
  ps->emissionRate = 60;
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsStopped());
  for (int i = 0; i < 30; ++i) world.Frame(kFrame);
  // 60 a second over 30 frames of 1/60 s gives 30. None has reached its one second yet; the margin
  // of one allows for rounding of the frame times.
  EXPECT_NEAR(double(ps->ParticleCount()), 30, 1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
  // Stopping ends the emission; what is in the air plays out.
  size_t airborne = ps->ParticleCount();
  world.Frame(kFrame);
  // The oldest particle is only about half a second old, so none can die in this frame, and an
  // equal count shows that none was added.
  EXPECT_EQ(ps->ParticleCount(), airborne);
  // 61 frames are just over a second, longer than even the youngest particle has left.
  for (int i = 0; i < 61; ++i) world.Frame(kFrame);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(Particles, PlayOnAwakeStartsWhenTheObjectComesToLife) {
  engine::World world;
  ParticleSystem* ps = MakeSystem(world, true);
  EXPECT_TRUE(ps->IsPlaying());
  // Switching the object off ends play, and each new activation starts it again, not just the
  // first.
  ps->Owner().SetActive(false);
  EXPECT_FALSE(ps->IsPlaying());
  ps->Owner().SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
}

TEST(Particles, BurstsComeOncePerCycleWithExactlyTheirCount) {
  engine::World world;
  ParticleSystem* ps = MakeSystem(world, false);
  ps->bursts = {{0, 12}, {0.5f, 5}};
  ps->duration = 1;
  ps->looping = true;
  // Outlasts the whole test, so the counts below only add up and never fall.
  ps->startLifetime = {10, 10};
  ps->Play();
  world.Frame(kFrame);
  EXPECT_EQ(ps->ParticleCount(), 12u);
  for (int i = 0; i < 30; ++i) world.Frame(kFrame);  // past 0.5 s
  EXPECT_EQ(ps->ParticleCount(), 17u);
  for (int i = 0; i < 30; ++i) world.Frame(kFrame);  // into the second cycle
  // After 61 frames, about 1.02 s, the burst at time 0 has come a second time: 12 + 5 + 12 = 29.
  // The one at 0.5 s is not due again until 1.5 s.
  EXPECT_EQ(ps->ParticleCount(), 29u);
}

TEST(Particles, ANonLoopingSystemStopsOnceItsCycleHasPlayedOut) {
  engine::World world;
  ParticleSystem* ps = MakeSystem(world, false);
  ps->looping = false;
  ps->duration = 0.5f;
  ps->bursts = {{0, 3}};
  ps->startLifetime = {0.25f, 0.25f};
  ps->Play();
  for (int i = 0; i < 20; ++i) world.Frame(kFrame);  // 0.33 s: cycle running
  // The three particles died at about 0.25 s, but the cycle lasts 0.5 s, so an empty system still
  // counts as playing.
  EXPECT_TRUE(ps->IsPlaying());
  for (int i = 0; i < 20; ++i) world.Frame(kFrame);  // 0.67 s: cycle over, particles dead
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST(Particles, PlayingOnAPlayingSystemDoesNotRestartItsCycle) {
  engine::World world;
  ParticleSystem* ps = MakeSystem(world, false);
  ps->bursts = {{0, 4}};
  ps->startLifetime = {10, 10};
  ps->Play();
  world.Frame(kFrame);
  ps->Play();  // what the car does every step while skidding
  world.Frame(kFrame);
  // A restart would fire the burst at time 0 again and give 8.
  EXPECT_EQ(ps->ParticleCount(), 4u);
}

TEST(Particles, EffectsNeverDisturbTheGamesRandomDraws) {
  auto draws = [](bool withSmoke) {
    engine::World world;
    // Both runs start from the same seed, and the loop takes one value per frame. If the particles
    // drew from this generator too, the values after them would shift and the two lists would
    // differ.
    world.GetRandom().Seed(7);
    if (withSmoke) {
      ParticleSystem* ps = MakeSystem(world, false);
      ps->emissionRate = 500;
      ps->Play();
    }
    std::vector<float> out;
    for (int i = 0; i < 10; ++i) {
      world.Frame(kFrame);
      out.push_back(world.GetRandom().Value());
    }
    return out;
  };
  EXPECT_EQ(draws(true), draws(false));
}

TEST(Particles, GravityPullsWorldSpaceParticlesDownAndTheyStayWhereTheyWereLeft) {
  engine::World world;
  ParticleSystem* ps = MakeSystem(world, false);
  ps->simulationSpace = engine::ParticleSpace::World;
  // With no starting speed, gravity is all that moves the particle.
  ps->startSpeed = {0, 0};
  ps->gravityModifier = 1;
  ps->startLifetime = {10, 10};
  // Emit works without Play, and the frames below still move the particle. It has to come before
  // the owner moves, so that the particle starts at the old place.
  ps->Emit(1);
  ps->Owner().SetPosition({100, 0, 0});  // the emitter moves on; the particle does not
  for (int i = 0; i < 60; ++i) world.Frame(kFrame);
  ASSERT_EQ(ps->ParticleCount(), 1u);
  engine::Vec3 p = ps->Particles()[0].position;
  EXPECT_NEAR(p.x, 0, 1e-4);
  // The exact value is -4.905. Moving in steps of 1/60 s with the speed updated first would give
  // about -4.99, which the margin has room for.
  EXPECT_NEAR(p.y, -0.5 * 9.81, 0.2);  // about g t² / 2 after one second
}

TEST(Particles, ComeFromTheSceneFileAndCopyWithTheirSettings) {
  engine::World world;
  rendertest::LoadScene(world, R"({"objects": [
    {"name": "Coins", "active": false, "components": [
      {"type": "ParticleSystem", "looping": false, "emissionRate": 0, "duration": 1,
       "bursts": [{"time": 0, "count": 8}], "startLifetime": [2, 2], "shape": 1},
      {"type": "DestroyAfter", "delay": 0.5}]}]})");
  engine::Object* tmpl = world.Find("Coins");
  engine::Object* copy = world.Instantiate(*tmpl, {0, 0, 0}, engine::Identity());
  // The template is inactive in the file and so is its copy. Only the copy is woken, so only it
  // emits and counts down its delay.
  copy->SetActive(true);
  world.Frame(kFrame);
  auto* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->ParticleCount(), 8u);
  // The file gives the shape as the number 1, which is read as Sphere.
  EXPECT_EQ(ps->shape, engine::ParticleShape::Sphere);
  // The copy removes itself after its delay; the template stays.
  for (int i = 0; i < 40; ++i) world.Frame(kFrame);
  EXPECT_EQ(world.Find("Coins"), tmpl);
  // The argument true brings inactive objects into the search, so the one system found is the
  // template's. The copy is gone by now, at 41 frames or 0.68 s, and neither copy nor ps may be
  // used any more.
  EXPECT_EQ(world.FindAll<ParticleSystem>(true).size(), 1u);
}

TEST(Particles, ABadBurstIsRefusedWithAMessage) {
  engine::World world;
  try {
    rendertest::LoadScene(world, R"({"objects": [{"name": "Fx", "components": [
      {"type": "ParticleSystem", "bursts": [{"time": 0, "count": -3}]}]}]})");
    FAIL() << "loaded a negative burst";
  } catch (const engine::SceneError& e) {
    // The message has to name the field and also explain what a burst is.
    EXPECT_NE(std::string(e.what()).find("bursts"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("a burst is"), std::string::npos) << e.what();
  }
}

}  // namespace
