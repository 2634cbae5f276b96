/*
 * Assembles a small stage as JSON from nested builders, loads it into a world and reads back what
 * was placed there. Boxes become the template children of spawners, spawners become children of
 * switched-off courses, and StageScene puts these under one "Stage" object beside the road, end
 * line and car. The stage component refers to its parts by path strings such as "Stage/Course0",
 * so object names and paths have to change together. LoadStage turns the result into live objects,
 * after which Placed can list the streaming root's children.
 */
#include "tests/support/CourseScenario.h"

#include "course/StreamingManager.h"
#include "engine/store/StoreSystem.h"
#include "stage/StageManager.h"
#include "tests/support/VehicleScenario.h"

namespace coursescenario {

namespace vs = vehiclescenario;
using engine::Vec3;

namespace {

Json V(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

}  // namespace

Json BoxTemplate(const std::string& name, Vec3 size, Vec3 position, const Json& extra,
                 const char* layer) {
  Json components = Json::array(
      {{{"type", "MeshRenderer"},
        {"mesh", {{"shape", "box"}, {"size", V(size)}}},
        {"material", {{"color", {0.5, 0.5, 0.5}}}}},
       {{"type", "CourseObject"}}});
  for (auto& c : extra) components.push_back(c);
  // The component list is copied into the object here, so extras have to be appended before this
  // point.
  Json o = {{"name", name}, {"position", V(position)}, {"components", components}};
  // With a null layer the key is left out altogether rather than written as null.
  if (layer) o["layer"] = layer;
  return o;
}

Json Spawner(const std::string& name, const Json& fields, const Json& templates) {
  Json c = fields;
  // Written after the copy of the fields, so a "type" among them cannot replace it.
  c["type"] = "ObjectSpawner";
  return {{"name", name}, {"components", Json::array({c})}, {"children", templates}};
}

Json StreamingRoot() {
  return {{"name", "Streaming"}, {"components", Json::array({{{"type", "StreamingManager"}}})}};
}

Json CourseTemplate(const std::string& name, float courseDist, const Json& spawners,
                    const Json& extra) {
  Json c = extra;
  c["type"] = "Course";
  // The argument wins over a "courseDist" passed in `extra`, because it is set last.
  c["courseDist"] = courseDist;
  return {{"name", name},
          {"active", false},
          {"components", Json::array({c})},
          {"children", spawners}};
}

namespace {

// Road every 10 units along a straight stretch: a 10-long slab whose pivot is its middle, on
// the ground layer like the game's road pieces (what is placed on it stands on it).
Json Scenery(int i) {
  Json fields = {{"betweenDistanceMin", 0}, {"betweenDistanceMax", 0}, {"spawnAtEndLine", true}};
  return Spawner("Scenery", fields,
                 Json::array({BoxTemplate("Slab" + std::to_string(i), Vec3(16, 0.1f, 10),
                                          Vec3(0, 0, 0), Json::array(), "Ground")}));
}

Json TrafficSpawner(bool traffic) {
  Json fields = {{"lineCount", 3},
                 {"lineWidth", 4},
                 {"useLevelDifficulty", true},
                 {"betweenDistanceEasy", {20, 30}},
                 {"betweenDistanceHard", {5, 10}},
                 {"sameLineObjectCountList", {1, 2}}};
  Json templates = Json::array();
  // Without traffic the spawner still exists with no templates, so the stage's "Stage/NpcSpawner"
  // path keeps its target. The height of 0.7 is half of 1.4, which puts the underside of the box
  // at y = 0.
  if (traffic) templates.push_back(BoxTemplate("Traffic", Vec3(2, 1.4f, 4), Vec3(-4, 0.7f, 0)));
  return Spawner("NpcSpawner", fields, templates);
}

Json PickupSpawner(const std::string& name, float gap) {
  // Equal minimum and maximum leave the gap no range: 30 for ItemSpawner means 30 at both ends.
  Json fields = {{"lineCount", 3}, {"lineWidth", 4}, {"betweenDistanceMin", gap},
                 {"betweenDistanceMax", gap}};
  return Spawner(name, fields,
                 Json::array({BoxTemplate(name + "Item", Vec3(1, 1, 1), Vec3(-4, 0.5f, 0))}));
}

}  // namespace

Json StageScene(const StageSpec& spec) {
  Json courses = Json::array(), crosses = Json::array();
  Json children = Json::array(
      {{{"name", "ForwardPivot"}, {"position", {0, 0, spec.forward}}},
       {{"name", "BehindPivot"}, {"position", {0, 0, spec.behind}}}});
  for (int i = 0; i < spec.courseCount; ++i) {
    const std::string name = "Course" + std::to_string(i);
    children.push_back(CourseTemplate(name, 0, Json::array({Scenery(i)})));
    courses.push_back("Stage/" + name);
  }
  Json appear = Json::array();
  // Templates, paths and appear levels grow in the same pass, so one index means the same crossing
  // in each list. The default {1, 3} pairs Cross0 with 1 and Cross1 with 3.
  for (size_t i = 0; i < spec.crossAppear.size(); ++i) {
    const std::string name = "Cross" + std::to_string(i);
    // Adding 100 keeps slab names apart: Course0 holds Slab0, while Cross0 holds Slab100.
    children.push_back(CourseTemplate(name, 20, Json::array({Scenery(100 + int(i))})));
    crosses.push_back("Stage/" + name);
    appear.push_back(spec.crossAppear[i]);
  }
  children.push_back(TrafficSpawner(spec.traffic));
  children.push_back(PickupSpawner("ItemSpawner", 30));
  children.push_back(PickupSpawner("PassengerSpawner", 60));
  children.push_back(PickupSpawner("EndItemSpawner", 15));
  children.push_back(PickupSpawner("FeverSpawner", 45));
  // Spawner writes no "active" key, so these are switched off by name; another spawner that should
  // start off has to be added to this list.
  for (const char* s : {"NpcSpawner", "ItemSpawner", "PassengerSpawner", "EndItemSpawner",
                        "FeverSpawner"})
    for (auto& c : children)
      if (c["name"] == s) c["active"] = false;

  Json stage = {{"type", "StageManager"},
                {"testStage", spec.testStage},
                {"level", spec.level},
                {"levelLength", {600, 1400}},
                {"forwardPivot", "Stage/ForwardPivot"},
                {"BehindPivot", "Stage/BehindPivot"},
                {"courses", courses},
                {"crossCourses", crosses},
                {"crossApearLevel", appear},
                {"courseDistEasy", {60, 80}},
                {"courseDistHard", {100, 140}},
                {"courseUnit", 10},
                {"npcSpawner", "Stage/NpcSpawner"},
                {"itemSpawner", "Stage/ItemSpawner"},
                {"passengerSpawner", "Stage/PassengerSpawner"},
                {"endItemSpawner", "Stage/EndItemSpawner"},
                {"feverTimeSpawner", "Stage/FeverSpawner"},
                {"endLine", "EndLine"}};
  // Runs after the defaults so that the spec wins, replacing whole values: a "courseUnit" of 20
  // displaces the 10, and a given "levelLength" displaces both numbers of the pair.
  for (auto& [k, v] : spec.stage.items()) stage[k] = v;

  vs::CarSpec car;
  car.position = Vec3(0, 0, -5000);
  car.rider = spec.rider;
  vs::RoadSpec road;
  road.length = 20000;
  road.centerZ = -5000;
  // In the order of the game scene: the stage first, then the streaming root, the road and the
  // car, so that nothing works only because what it looks for came before it.
  Json objects = Json::array();
  // Both `stage` and `children` are copied here, so later changes to them would not reach the
  // scene.
  objects.push_back(
      {{"name", "Stage"}, {"components", Json::array({stage})}, {"children", children}});
  objects.push_back(StreamingRoot());
  // Appended one by one, since pushing the returned list whole would nest an array among the
  // objects.
  for (const Json& o : vs::RoadObjects(road)) objects.push_back(o);
  objects.push_back({{"name", "EndLine"}, {"layer", "EndLine"}, {"position", {0, 1, 0}}});
  objects.push_back(vs::CarObject(car));
  return vs::Scene(objects);
}

game::StageManager* LoadStage(engine::World& world, const StageSpec& spec, const std::string& name) {
  vs::LoadScene(world, StageScene(spec), name);
  return world.FindFirst<game::StageManager>();
}

// Gives an empty list when the world has no streaming root. The pointers are borrowed from the
// root's children, so they must not be kept past the destruction of those objects.
std::vector<engine::Object*> Placed(engine::World& world) {
  std::vector<engine::Object*> out;
  auto* root = world.FindFirst<game::StreamingManager>();
  if (!root) return out;
  // Looks at direct children only. Objects already marked for destruction can still be in the list
  // and are skipped, while inactive ones are kept.
  for (auto& c : root->Owner().Children())
    if (!c->MarkedForDestroy()) out.push_back(c.get());
  return out;
}

}  // namespace coursescenario
