// Course data that would leave a level without a road is refused when the scene loads, naming
// the file, the object and the field; the game scene itself has what a run needs; and the same
// level and seed lay the same road.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "course/Course.h"
#include "course/CourseNPC.h"
#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "course/ObjectSpawner.h"
#include "course/VehicleMaterial.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneError.h"
#include "engine/store/StoreSystem.h"
#include "game/Layers.h"
#include "riders/Passenger.h"
#include "stage/StageManager.h"
#include "tests/support/CourseScenario.h"
#include "tests/support/VehicleScenario.h"

using game::StageManager;
namespace cs = coursescenario;
namespace vs = vehiclescenario;

namespace {

// Starts from a scene that is known to load, damages one value in its JSON and expects the load to
// throw an error that names the place, with the scene loaded before still standing. The helpers
// hand out references into the JSON, so a change made through them is a change to the scene
// itself. The second half loads the game's own scene, checks that it holds what a run needs, and
// reduces the road it lays to a hash. That hash has to agree between runs and with a recorded
// value, which makes object names, positions and their order part of what is tested.
cs::Json& StageFields(cs::Json& scene) {
  for (auto& o : scene["objects"])
    if (o["name"] == "Stage") return o["components"][0];
  // A reference can't be empty, so a scene without the stage ends the test with a clear message.
  throw std::runtime_error("no stage");
}

// Looks only at the direct children of Stage and returns a reference, so the caller edits the
// scene in place.
cs::Json& Child(cs::Json& scene, const std::string& name) {
  for (auto& o : scene["objects"])
    if (o["name"] == "Stage")
      for (auto& c : o["children"])
        if (c["name"] == name) return c;
  throw std::runtime_error("no " + name);
}

TEST(SceneData, BadCourseDataIsRefusedNamingFileObjectAndField) {
  // `spoil` makes the change; `object` and `field` are what the error message must then name. The
  // object is given by its path from the root.
  struct Case {
    const char* what;
    std::function<void(cs::Json&)> spoil;
    const char* object;
    const char* field;
  };
  // crossCourses and crossApearLevel belong together, one level for each crossing. The list {2, 3}
  // leaves level 1 without a crossing, and {1} leaves a crossing without a level.
  const std::vector<Case> cases = {
      {"no course template", [](cs::Json& s) { StageFields(s)["courses"] = cs::Json::array(); },
       "Stage", "courses"},
      {"courseUnit zero", [](cs::Json& s) { StageFields(s)["courseUnit"] = 0; }, "Stage",
       "courseUnit"},
      {"courseUnit negative", [](cs::Json& s) { StageFields(s)["courseUnit"] = -10; }, "Stage",
       "courseUnit"},
      {"no crossing at level 1", [](cs::Json& s) { StageFields(s)["crossApearLevel"] = {2, 3}; },
       "Stage", "crossApearLevel"},
      {"an appear level missing", [](cs::Json& s) { StageFields(s)["crossApearLevel"] = {1}; },
       "Stage", "crossApearLevel"},
      {"no crossing", [](cs::Json& s) {
         // Both lists are emptied, so they still match in length and the complaint has to be about
         // the missing crossings.
         StageFields(s)["crossCourses"] = cs::Json::array();
         StageFields(s)["crossApearLevel"] = cs::Json::array();
       }, "Stage", "crossCourses"},
      {"no look-ahead marker", [](cs::Json& s) { StageFields(s).erase("forwardPivot"); }, "Stage",
       "forwardPivot"},
      {"five levels per template of none", [](cs::Json& s) { StageFields(s)["sameCourseCount"] = 0; },
       "Stage", "sameCourseCount"},
      {"a spawner without templates",
       [](cs::Json& s) { Child(s, "NpcSpawner")["children"] = cs::Json::array(); },
       "Stage/NpcSpawner", "spawnObjectsRoot"},
      {"a row wider than the road",
       [](cs::Json& s) {
         // The first entry is fine and the second too wide, so a check of the first entry alone
         // would miss it.
         Child(s, "NpcSpawner")["components"][0]["sameLineObjectCountList"] = {1, 4};
       },
       "Stage/NpcSpawner", "sameLineObjectCountList"},
      {"a row too wide for the hard lane count",
       [](cs::Json& s) {
         // A row of 2 can't fit into a single lane. The limit has to follow the hard lane count
         // once the switch for it is on.
         auto& f = Child(s, "NpcSpawner")["components"][0];
         f["useIineDifficulty"] = true;
         f["lineCountHard"] = 1;
         f["sameLineObjectCountList"] = {2};
       },
       "Stage/NpcSpawner", "sameLineObjectCountList"},
      {"a negative row size",
       [](cs::Json& s) { Child(s, "NpcSpawner")["components"][0]["sameLineObjectCountList"] = {-1}; },
       "Stage/NpcSpawner", "sameLineObjectCountList"},
  };
  for (const Case& c : cases) {
    engine::World world;
    // Loaded first so that the refused load has a running scene it could damage.
    cs::LoadStage(world, {}, "good.json");  // a scene that runs
    // Built anew for each case, so the damage of one case doesn't carry over into the next.
    cs::Json scene = cs::StageScene({});
    c.spoil(scene);
    try {
      vs::LoadScene(world, scene, "bad.json");
      // Reached only if the load didn't throw. It records the failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const engine::SceneError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("bad.json"), std::string::npos) << c.what << ": " << m;
      EXPECT_NE(m.find(std::string("object '") + c.object + "'"), std::string::npos)
          << c.what << ": " << m;
      EXPECT_NE(m.find(std::string("field '") + c.field + "'"), std::string::npos)
          << c.what << ": " << m;
    }
    // Nothing started from it: the old scene is still there.
    EXPECT_NE(world.Find("Stage/Course0"), nullptr) << c.what;
  }
}

// The macro is a plain string literal, and it becomes a std::string so that the rest can be
// appended.
std::string GameScenePath() {
  return std::string(DASHPILE_ASSETS_DIR) + "/scenes/GameScene.json";
}

StageManager* LoadGame(engine::World& world, int level) {
  // Has to come before the load, because the stage takes its level from the store when it is
  // created.
  engine::StoreOf(world).SetInt("Level", level);
  world.LoadSceneFile(GameScenePath());
  return world.FindFirst<StageManager>();
}

TEST(GameScene, HasThreeLooksThreeCrossingsAndTheStagesSpawnersWithTheirContent) {
  engine::World world;
  StageManager* s = LoadGame(world, 1);
  ASSERT_NE(s, nullptr);
  // A list may name the same template more than once, so distinct names are counted.
  std::set<std::string> looks;
  for (auto& c : s->courses) looks.insert(c->Owner().Name());
  EXPECT_GE(looks.size(), 3u);
  ASSERT_GE(s->crossCourses.size(), 3u);
  // The lowest level must be 1, or the first level would have no crossing. The highest must be
  // above 1, so that something new appears later.
  EXPECT_EQ(*std::min_element(s->crossApearLevel.begin(), s->crossApearLevel.end()), 1);
  EXPECT_GT(*std::max_element(s->crossApearLevel.begin(), s->crossApearLevel.end()), 1);
  for (auto* sp : {s->npcSpawner.Get(), s->itemSpawner.Get(), s->passengerSpawner.Get(),
                   s->endItemSpawner.Get(), s->feverTimeSpawner.Get()})
    ASSERT_NE(sp, nullptr);
  // Traffic: several models in colours, a bus or truck among them.
  int models = 0, coloured = 0;
  bool big = false;
  // `true` includes switched-off objects, without which templates that are kept inactive would be
  // skipped.
  for (auto* car : s->npcSpawner->Owner().GetComponentsInChildren<game::NPCCar>(true)) {
    ++models;
    auto* colours = car->Owner().GetComponent<game::VehicleMaterial>();
    // The pointer is tested first because a model may lack the component. Such a model isn't
    // counted and fails the comparison with `models` below.
    coloured += colours && colours->materials.size() >= 2;
    big |= car->Owner().Name() == "Bus" || car->Owner().Name() == "Truck";
  }
  EXPECT_GE(models, 5);
  EXPECT_EQ(coloured, models);
  EXPECT_TRUE(big);
  // Walkers of both kinds, with their walk and death.
  bool man = false, woman = false;
  for (auto* npc : world.FindAll<game::CourseNPC>(true)) {
    (npc->isGirl ? woman : man) = true;
    auto* animator = npc->Owner().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The names come from the walker's own fields, so a state renamed on one side only is caught
    // here.
    EXPECT_TRUE(animator->HasState(npc->animationName));
    EXPECT_TRUE(animator->HasState(npc->animationDeathName));
  }
  EXPECT_TRUE(man);
  EXPECT_TRUE(woman);
}

// A hash of the objects laid: their names and positions, in order.
std::string LaidHash(engine::World& world) {
  // Each byte is mixed in by xor and then a multiplication, so the order of the bytes matters. The
  // product wraps around at 64 bits, which is well defined for unsigned numbers.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const std::string& text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  };
  for (engine::Object* o : cs::Placed(world)) {
    const engine::Vec3 p = o->Position();
    char line[160];
    // Three decimals keep tiny rounding differences out of most hashes, and the bar separates one
    // object from the next. snprintf cuts off a line that is too long and can't write past the
    // buffer.
    std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f|", o->Name().c_str(), p.x, p.y, p.z);
    mix(line);
  }
  std::ostringstream hex;
  hex << std::hex << h;
  return hex.str();
}

// Lays the first stretches of a level as the stage would while the car drives.
std::string FirstStretches(int level, int seed) {
  engine::World world;
  // Seeded before the load, so a stage that didn't reseed the generator would lay a different road
  // for each seed.
  world.GetRandom().Seed(seed);
  StageManager* s = LoadGame(world, level);
  world.Frame(vs::kFrame);
  // Six more stretches after those of the first frame. nowCross says that the last one was a
  // crossing, so a straight one is due, which keeps the alternation of a real run.
  for (int i = 0; i < 6; ++i) {
    if (s->nowCross)
      s->SpawnCourse(false);
    else
      s->SpawnCross();
  }
  return LaidHash(world);
}

TEST(GameScene, TheSameLevelLaysTheSameRoadAsRecorded) {
  const std::string level3 = FirstStretches(3, 0);
  // Two separate worlds with the same input: this fails if the road depends on anything left over
  // between runs.
  EXPECT_EQ(level3, FirstStretches(3, 0));
  EXPECT_EQ(level3, FirstStretches(3, 9)) << "the stage seeds the generator with the level";
  // Shows that the hash does react to the road; a constant would pass the two checks above.
  EXPECT_NE(level3, FirstStretches(4, 0));
  std::ifstream in(std::string(DASHPILE_SOURCE_DIR) + "/tests/stage/golden/laid.json");
  ASSERT_TRUE(in) << "tests/stage/golden/laid.json is missing";
  const auto golden = nlohmann::json::parse(in);
  // Any change to the names, positions or order of the laid objects alters this value, even one
  // made on purpose, and the recorded one then no longer fits.
  EXPECT_EQ(level3, golden["level3"].get<std::string>()) << "the road of level 3 changed";
}

}  // namespace

namespace {

// What can cost a life on the road, as laid: traffic, walkers and anything on the obstacle
// layer; with the lanes it covers (road lanes 4 wide, centres at -6, -2, 2 and 6) and its reach
// along the road.
struct Hazard {
  float nearZ, farZ;
  unsigned lanes;  // bit i: lane i is covered
  std::string name;
  float x, halfX;  // across: its pivot and half its width
};

constexpr float kHalfCar = 1.1f;  // a lane is closed when less than a car's width is free in it

bool OnLayer(const engine::Object& o, int layer) {
  if (o.Layer() == layer) return true;
  for (const auto& c : o.Children())
    if (OnLayer(*c, layer)) return true;
  return false;
}

std::vector<Hazard> LaidHazards(engine::World& world) {
  const int obstacle = world.LayerIndex(game::layers::Obstacle);
  std::vector<Hazard> out;
  for (engine::Object* o : cs::Placed(world)) {
    const bool harmful = o->GetComponent<game::NPCCar>() || o->GetComponent<game::CourseNPC>() ||
                         OnLayer(*o, obstacle);
    auto* course = o->GetComponent<game::CourseObject>();
    const engine::Vec3 p = o->Position();
    if (!harmful || !course || std::fabs(p.x) > 8.5f) continue;  // off the road: the sidewalks
    Hazard h{p.z - course->minToCenterDist, p.z + course->centerToMaxDist, 0, o->Name(), p.x,
             0.5f * course->boundX};
    for (int lane = 0; lane < 4; ++lane) {
      const float centre = -6.0f + 4.0f * float(lane);
      if (std::fabs(p.x - centre) < 0.5f * course->boundX + kHalfCar) h.lanes |= 1u << lane;
    }
    out.push_back(h);
  }
  return out;
}

// Lays a whole level (straight stretches and crossings to the end line) and names what, laid
// within a car's length of each other, closes all four lanes at once ("" when nothing does).
void LayWholeLevel(engine::World& world, int level) {
  StageManager* s = LoadGame(world, level);
  world.Frame(vs::kFrame);
  for (int i = 0; i < 80 && s->currentCourseZ < s->levelEnd; ++i) {
    if (s->nowCross)
      s->SpawnCourse(false);
    else
      s->SpawnCross();
  }
}

std::string WallAcrossTheRoad(int level) {
  engine::World world;
  LayWholeLevel(world, level);
  constexpr float kCarLength = 4.5f;
  const std::vector<Hazard> hazards = LaidHazards(world);
  for (const Hazard& a : hazards) {
    unsigned closed = 0;
    std::string names;
    for (const Hazard& b : hazards)
      if (b.nearZ < a.farZ + kCarLength && b.farZ > a.nearZ - kCarLength) {
        closed |= b.lanes;
        names += " " + b.name + "@" + std::to_string(int(b.nearZ));
      }
    if (closed == 0xF) return names;
  }
  return "";
}

TEST(GameScene, OnTheFirstFiveLevelsNothingLaidClosesEveryLaneAtOnce) {
  for (int level = 1; level <= 5; ++level) {
    EXPECT_EQ(WallAcrossTheRoad(level), "") << "level " << level << ": all four lanes closed";
  }
}

// Lays a whole level and names what costs a life laid in the way of a car steering for a
// waiting passenger: within a car's width of the passenger's line and `room` metres before it.
// Also counts the passengers laid.
std::string InAPassengersWay(int level, float room, int& passengers) {
  engine::World world;
  LayWholeLevel(world, level);
  const std::vector<Hazard> hazards = LaidHazards(world);
  std::string found;
  passengers = 0;
  for (engine::Object* o : cs::Placed(world)) {
    if (!o->GetComponent<game::Passenger>()) continue;
    ++passengers;
    const auto* course = o->GetComponent<game::CourseObject>();
    const engine::Vec3 p = o->Position();
    const float nearZ = p.z - course->minToCenterDist;
    for (const Hazard& h : hazards)
      if (std::fabs(h.x - p.x) < h.halfX + kHalfCar && h.farZ > nearZ - room && h.nearZ < nearZ)
        found += " " + h.name + "@" + std::to_string(int(h.nearZ)) + " before passenger@" +
                 std::to_string(int(nearZ));
  }
  return found;
}

TEST(GameScene, OnTheFirstFiveLevelsNothingThatCostsALifeIsLaidJustBeforeAPassenger) {
  // A second at the car's top speed: room to see the way is clear, or to dodge and come back.
  constexpr float kRoom = 30;
  for (int level = 1; level <= 5; ++level) {
    int passengers = 0;
    EXPECT_EQ(InAPassengersWay(level, kRoom, passengers), "") << "level " << level;
    EXPECT_GE(passengers, 5) << "level " << level << " still lays its passengers";
  }
}

}  // namespace
