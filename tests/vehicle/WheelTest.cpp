// Wheels and tyre effects: the ground ray and the visible suspension, the wheel spin, the
// skid sound ramp and smoke, and the skid trail.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/MyWheelEffects.h"
#include "vehicle/vehicleController.h"
#include "vehicle/wheel.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using game::vehicleController;
namespace vs = vehiclescenario;

namespace {

// A lone wheel: a static contact sphere of radius 0.5 at `height` above a ground whose top is
// at 0 (or no ground at all), with its visible wheel as a child resting at (0, 0, 0).
struct LoneWheel {
  // The wheel is set up while its object is inactive and switched on last, so that it starts with
  // its visible wheel and hang distance already in place.
  LoneWheel(float height, bool ground, float hang = 1) {
    if (ground) {
      Object* g = world.CreateObject("Ground");
      // The box is 1 high and centred at -0.5, which puts its top at 0.
      g->SetPosition(Vec3(0, -0.5f, 0));
      g->AddComponent<engine::BoxCollider>()->size = Vec3(10, 1, 10);
    }
    Object* contact = world.CreateObject("col");
    contact->SetActive(false);
    contact->SetPosition(Vec3(0, height, 0));
    contact->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    visible = world.CreateObject("Visible", contact);
    w = contact->AddComponent<game::wheel>();
    w->wheelObj = visible;
    w->wheelHangDistance = hang;
    contact->SetActive(true);
  }
  // The two pointers below refer to objects of this world and are good only as long as it lives.
  engine::World world;
  Object* visible;
  game::wheel* w;
};

struct ContactCase {
  const char* what;
  float height;
  bool ground;
  float hang;
  bool contact;
  float restY;  // where the visible wheel settles
};

// Checks two results of the same ray: whether the wheel counts as touching, and the height at
// which the visible wheel comes to rest.
TEST(Wheel, GroundRayDecidesTheContactAndWhereTheVisibleWheelSettles) {
  // Radius 0.5 and hang 1: the suspension range is 0.25.
  const ContactCase cases[] = {
      {"ground at exactly the range", 0.75f, true, 1, true, -0.25f},
      {"ground just beyond the range", 0.76f, true, 1, false, -0.25f},
      {"ground within the range", 0.6f, true, 1, true, -0.1f},
      {"ground closer than the radius", 0.3f, true, 1, true, 0.2f},
      {"no ground: settles 0.05 down", 0.75f, false, 1, false, -0.05f},
      {"no ground, range below 0.05", 0.75f, false, 0.1f, false, -0.025f},
  };
  for (const auto& c : cases) {
    LoneWheel wheel(c.height, c.ground, c.hang);
    // The wheel approaches its goal a share at a time, so it needs these two seconds to come
    // within the tolerance.
    vs::RunFrames(wheel.world, 120);
    EXPECT_FLOAT_EQ(wheel.w->suspensionRange, 0.25f * c.hang) << c.what;
    EXPECT_EQ(wheel.w->touchGround, c.contact) << c.what;
    EXPECT_NEAR(wheel.visible->LocalPosition().y, c.restY, 1e-4) << c.what;
  }
}

// One frame closes rate x time of the gap. Rising at 14 covers 0.7 of 0.2, which is 0.14; dropping
// at 10 covers 0.5 of 0.25, which is 0.125.
TEST(Wheel, TheVisibleWheelRisesFasterThanItDrops) {
  LoneWheel rising(0.3f, true);     // goal 0.2 above rest
  LoneWheel dropping(0.75f, true);  // goal 0.25 below rest
  rising.world.Frame(0.05f);
  dropping.world.Frame(0.05f);
  EXPECT_NEAR(rising.visible->LocalPosition().y, 0.2f * 14 * 0.05f, 1e-5);
  EXPECT_NEAR(dropping.visible->LocalPosition().y, -0.25f * 10 * 0.05f, 1e-5);
}

// All four flags must be set separately for the counts to come out as 4 tyres, 2 of them at the
// front. The second half checks the size and direction of the spin.
TEST(Wheel, EachWheelReportsToItsOwnFlagAndSpinsWithTheForwardSpeed) {
  engine::World world;
  vehicleController* car = vs::LoadCarOnRoad(world, {});
  vs::RunFrames(world, 10);
  EXPECT_TRUE(car->touchLB && car->touchLF && car->touchRB && car->touchRF);
  EXPECT_EQ(car->tiresOnGround, 4);
  EXPECT_EQ(car->FtiresOnGround, 2);

  // Standing still in Ready, nothing writes zVel: set it and watch the wheels turn.
  for (float speed : {6.0f, -6.0f}) {
    car->zVel = speed;
    const engine::Quat before = car->wheelLeftBack->LocalRotation();
    world.Frame(1.0f / 60);
    // Undoing the earlier rotation leaves only what this one frame added, in the wheel's own axes.
    const engine::Quat turn = glm::inverse(before) * car->wheelLeftBack->LocalRotation();
    const float degrees = glm::degrees(glm::angle(turn));
    const Vec3 axis = glm::axis(turn);
    EXPECT_NEAR(degrees, 10, 0.01) << speed;  // 6 x 1/60 x 100
    // The angle comes out positive either way, so rolling backwards shows as a flipped axis.
    EXPECT_NEAR(axis.x, speed > 0 ? 1 : -1, 1e-4) << speed;
  }
}

// Each PlaySkid adds 0.05 and each StopSkid takes 0.1. Nineteen steps give 0.95 and ten more stop
// at 1; nine steps down leave 0.1 and five more stop at 0.
TEST(Skid, TheSoundRampsInOverTwentyStepsAndOutOverTenWithinZeroToOne) {
  engine::World world;
  vehicleController* car = vs::LoadCarOnRoad(world, {});
  for (int i = 0; i < 19; ++i) car->PlaySkid();
  EXPECT_NEAR(car->skidSoundVol, 0.95f, 1e-5);
  for (int i = 0; i < 10; ++i) car->PlaySkid();
  EXPECT_EQ(car->skidSoundVol, 1);
  for (int i = 0; i < 9; ++i) car->StopSkid();
  EXPECT_NEAR(car->skidSoundVol, 0.1f, 1e-5);
  for (int i = 0; i < 5; ++i) car->StopSkid();
  EXPECT_EQ(car->skidSoundVol, 0);
}

// Turns the body by hand instead of steering it, so that one step is past the drift angle and the
// next is straight again, and checks that sound and smoke follow at once.
TEST(Skid, TurnedPastTheDriftAngleTheCarSkidsWithSmokeAndSound) {
  engine::World world;
  vs::Finger finger(world);
  vs::Json objects = vs::RoadObjects({});
  vs::CarSpec spec;
  spec.controller = {{"skidSmokeEffect", "Car/Smoke"}, {"skidSound", "Car/SkidSound"}};
  vs::Json carJson = vs::CarObject(spec);
  // Neither effect plays on awake, so if the smoke is playing later, the skid has started it.
  carJson["children"].push_back(
      {{"name", "Smoke"}, {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}}}}});
  carJson["children"].push_back(
      {{"name", "SkidSound"},
       {"components", {{{"type", "AudioSource"}, {"volume", 0}, {"playOnAwake", false}}}}});
  objects.push_back(carJson);
  vs::LoadScene(world, vs::Scene(objects));
  auto* car = world.FindFirst<vehicleController>();
  auto* smoke = car->skidSmokeEffect.Get();
  ASSERT_NE(smoke, nullptr);
  vs::RunFrames(world, 10);
  car->SetState(vehicleController::State::Run);
  finger.Down(Vec2(270, 300));
  car->physicsBody->SetRotation(engine::AngleAxis(30, engine::kUp));  // past the 12 degrees
  world.Frame(0.02f);
  // One physics step gives one step of the ramp, 0.05; the audio source gets 0.6 of that, 0.03.
  EXPECT_NEAR(car->skidSoundVol, 0.05f, 1e-6);
  EXPECT_NEAR(car->skidSound->volume, 0.05f * 0.6f, 1e-6);
  EXPECT_TRUE(smoke->IsPlaying());
  car->physicsBody->SetRotation(engine::Identity());
  world.Frame(0.02f);
  // A step down takes 0.1, more than the 0.05 reached, so the volume stops at 0 instead of going
  // negative.
  EXPECT_EQ(car->skidSoundVol, 0);
  EXPECT_FALSE(smoke->IsPlaying());
}

// Follows one trail through its life: copied from the template onto the wheel, released a moment
// after the skid ends, and removed later.
TEST(SkidTrail, ATrailHangsOnTheWheelUntilTheSkidEndsThenStaysOnTheRoad) {
  engine::World world;
  vs::Json objects = vs::RoadObjects({});
  vs::CarSpec spec;
  spec.controller = {{"skidTemplate", "Car/Trail"}};
  vs::Json carJson = vs::CarObject(spec);
  carJson["children"].push_back(
      {{"name", "Trail"}, {"active", false}, {"components", {{{"type", "TrailRenderer"}}}}});
  objects.push_back(carJson);
  vs::LoadScene(world, vs::Scene(objects));
  auto* car = world.FindFirst<vehicleController>();
  vs::RunFrames(world, 2);
  game::MyWheelEffects* fx = car->wheelEffect[0].Get();
  fx->EmitTireSmoke();
  fx->EmitTireSmoke();  // a second start while skidding does nothing
  Object* trail = fx->m_SkidTrail.Get();
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(fx->skidding);
  EXPECT_EQ(trail->Parent(), &fx->Owner());
  EXPECT_TRUE(trail->ActiveInHierarchy());
  EXPECT_EQ(trail->LocalPosition(), Vec3(0));

  // Ending the skid doesn't release the trail at once; it stays on the wheel for another 0.1 s,
  // which is why the frames are counted in two parts, 3 and then 5.
  fx->EndSkidTrail();
  vs::RunFrames(world, 3);  // 0.05 s: still on the wheel
  EXPECT_EQ(trail->Parent(), &fx->Owner());
  vs::RunFrames(world, 5);  // past 0.1 s: left where it lies
  EXPECT_EQ(fx->m_SkidTrail.Get(), nullptr);
  EXPECT_EQ(trail->Parent(), nullptr);
  // The reference turns empty when the object is destroyed, whereas the plain pointer couldn't be
  // tested after that.
  engine::Ref<Object> laid = trail;
  vs::RunSeconds(world, 7);
  EXPECT_FALSE(laid);  // gone 7 s after it was started
}

// The smoke and the wheel sit in different branches that meet only at Top, so the effect has to
// climb to the top and search down from there to find it.
TEST(WheelEffects, FirstEnabledTheyStopTheFirstParticleSystemOfTheirTopMostAncestor) {
  engine::World world;
  Object* top = world.CreateObject("Top");
  Object* smokeHolder = world.CreateObject("Smoke", world.CreateObject("Side", top));
  auto* smoke = smokeHolder->AddComponent<engine::ParticleSystem>();
  // The smoke has to be playing beforehand, or the stop couldn't be seen.
  smoke->Play();
  ASSERT_TRUE(smoke->IsPlaying());
  Object* contact = world.CreateObject("col", world.CreateObject("Axle", top));
  auto* fx = contact->AddComponent<game::MyWheelEffects>();
  world.Frame(0.02f);
  EXPECT_EQ(fx->skidParticles.Get(), smoke);
  EXPECT_FALSE(smoke->IsPlaying());
}

}  // namespace
