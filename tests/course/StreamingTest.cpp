// The streaming root: placed objects come on at the look-ahead limit and go once far enough
// behind, but never after the end line; and the small helpers that live on placed objects.
#include <gtest/gtest.h>

#include "course/AutoDestroy.h"
#include "course/CourseObject.h"
#include "course/RandomMaterial.h"
#include "course/StreamingManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/CourseScenario.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using engine::Vec3;
using game::CourseObject;
namespace cs = coursescenario;
namespace vs = vehiclescenario;

namespace {

// The car at z 0 looking 100 ahead and cleaning up 20 behind, and placed objects (switched
// off, 10 long around their pivot) at the given z.
game::vehicleController* LoadStreaming(engine::World& world, std::vector<float> zs) {
  cs::Json root = cs::StreamingRoot();
  root["children"] = cs::Json::array();
  for (float z : zs) {
    cs::Json o = {{"name", "At" + std::to_string(int(z))},
                  {"active", false},
                  {"position", {0, 0, z}},
                  {"components", cs::Json::array({{{"type", "CourseObject"},
                                                   {"minToCenterDist", 5},
                                                   {"centerToMaxDist", 5}}})}};
    root["children"].push_back(o);
  }
  cs::Json objects = vs::RoadObjects({});
  objects.push_back(vs::CarObject({}));
  objects.push_back(root);
  vs::LoadScene(world, vs::Scene(objects), "streaming.json");
  auto* car = world.FindFirst<game::vehicleController>();
  car->forwardDist = 100;
  car->behindDist = -20;
  return car;
}

bool On(engine::World& world, const char* name) {
  Object* o = world.Find(std::string("Streaming/") + name);
  return o && o->ActiveSelf();
}

TEST(Streaming, ObjectsComeOnOnlyOnceTheirNearEndIsPastTheLookAheadLimit) {
  engine::World world;
  auto* car = LoadStreaming(world, {50, 200, 300});
  world.Frame(vs::kFrame);
  world.GetTime().timeScale = 0;  // no physics: the car holds still, so the limit is exact
  EXPECT_TRUE(On(world, "At50"));
  EXPECT_FALSE(On(world, "At200"));
  const float limit = car->RiderPosition().z + car->forwardDist;
  Object* o = world.Find("Streaming/At300");
  o->GetComponent<CourseObject>()->minToCenterDist = 0;
  o->SetPosition(Vec3(0, 0, limit));  // the near end exactly at the limit
  for (int i = 0; i < 3; ++i) {
    world.Frame(vs::kFrame);
    ASSERT_EQ(car->RiderPosition().z + car->forwardDist, limit);
  }
  EXPECT_FALSE(o->ActiveSelf()) << "exactly at the limit stays off";
  o->SetPosition(Vec3(0, 0, limit - 0.01f));
  world.Frame(vs::kFrame);
  EXPECT_TRUE(o->ActiveSelf());
}

TEST(Streaming, ObjectsFarBehindAreRemovedAndOffOnesAreLeftAlone) {
  engine::World world;
  auto* car = LoadStreaming(world, {-40, -10, 30});
  world.Find("Streaming/At-40")->SetActive(true);  // on, far end at -35: behind -20
  world.Frame(vs::kFrame);
  world.Frame(vs::kFrame);
  EXPECT_EQ(world.Find("Streaming/At-40"), nullptr);
  // -10 comes on (near end inside the look-ahead) and stays: its far end is at -5.
  EXPECT_TRUE(On(world, "At-10"));
  car->behindDist = 100;  // everything on is now "behind"
  world.Frame(vs::kFrame);
  world.Frame(vs::kFrame);
  EXPECT_EQ(world.Find("Streaming/At-10"), nullptr);
  EXPECT_EQ(world.Find("Streaming/At30"), nullptr);
}

TEST(Streaming, NothingIsRemovedAfterTheEndLine) {
  engine::World world;
  auto* car = LoadStreaming(world, {-40, 10});
  world.Find("Streaming/At-40")->SetActive(true);
  car->isFinish = true;
  vs::RunFrames(world, 3);
  EXPECT_TRUE(On(world, "At-40"));
  EXPECT_TRUE(On(world, "At10"));
}

TEST(CourseObjects, TheCarIsToldOnceWhenItPassesAMarkedObject) {
  engine::World world;
  auto* car = LoadStreaming(world, {-3, 5});
  auto* behind = world.Find("Streaming/At-3")->GetComponent<CourseObject>();
  auto* ahead = world.Find("Streaming/At5")->GetComponent<CourseObject>();
  for (CourseObject* c : {behind, ahead}) {
    c->player = &car->Owner();
    c->isPassScoreUpObject = true;
  }
  vs::RunFrames(world, 2);
  EXPECT_TRUE(behind->isPassScoreUp);
  EXPECT_FALSE(ahead->isPassScoreUp);
  auto* unmarked = behind;
  unmarked->isPassScoreUp = false;
  unmarked->isPassScoreUpObject = false;
  world.Frame(vs::kFrame);
  EXPECT_FALSE(unmarked->isPassScoreUp);
}

TEST(AutoDestroy, RemovesItsObjectInTheFirstFrameAfterMoreThanItsTime) {
  engine::World world;
  Object* o = world.CreateObject("Effect");
  auto* a = o->AddComponent<game::AutoDestroy>();
  EXPECT_FLOAT_EQ(a->destroyTime, 3);
  int frames = 0;
  while (world.Find("Effect") && frames < 1000) {
    world.Frame(0.25f);
    ++frames;
  }
  EXPECT_EQ(frames, 13);  // 12 frames make exactly 3 s, which is not more than 3
}

TEST(RandomMaterial, EachRendererGetsADrawFromTheList) {
  engine::World world;
  cs::Json objects = cs::Json::array(
      {cs::BoxTemplate("Box", Vec3(1), Vec3(0), cs::Json::array({{{"type", "RandomMaterial"},
                                                                   {"materials",
                                                                    {{{"color", {1, 0, 0}}},
                                                                     {{"color", {0, 1, 0}}}}}}}))});
  vs::LoadScene(world, vs::Scene(objects), "material.json");
  auto* r = world.Find("Box")->GetComponent<engine::MeshRenderer>();
  const auto before = r->material;
  world.Frame(vs::kFrame);
  auto* rm = world.Find("Box")->GetComponent<game::RandomMaterial>();
  EXPECT_TRUE(r->material == rm->materials[0] || r->material == rm->materials[1]);
  EXPECT_NE(r->material, before);
}

}  // namespace
