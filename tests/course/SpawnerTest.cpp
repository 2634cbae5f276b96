// The object spawner: rows across lanes, row sizes, margins, the end test, the align modes,
// the difficulty of gaps and lanes, and measuring templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "course/CourseNPC.h"
#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "course/ObjectSpawner.h"
#include "stage/StageManager.h"
#include "tests/support/CourseScenario.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Object;
using engine::Vec3;
using game::CourseObject;
using game::ObjectSpawner;
namespace cs = coursescenario;
namespace vs = vehiclescenario;

namespace {

// A spawner over one box template 2 wide and 10 long (pivot in the middle), lane 0 at x = -4.
ObjectSpawner* LoadSpawner(engine::World& world, cs::Json fields,
                           engine::Vec3 size = Vec3(2, 1, 10)) {
  // The template stands at x -4 and height 0.5, and tests read both back: lane 0 lies at the
  // template's own x, and its copies keep its height. The streaming root is part of the scene
  // because the copies are made under it.
  cs::Json objects = cs::Json::array(
      {cs::StreamingRoot(),
       cs::Spawner("Spawner", fields,
                   cs::Json::array({cs::BoxTemplate("Box", size, Vec3(-4, 0.5f, 0))}))});
  vs::LoadScene(world, vs::Scene(objects), "spawner.json");
  return world.FindFirst<ObjectSpawner>();
}

// Placed copies grouped by their z line.
std::map<float, std::vector<Object*>> Rows(engine::World& world) {
  // Objects share a row only if their z is exactly equal as a float. The map also sorts the rows
  // nearest first, which the tests rely on when they take rows in order.
  std::map<float, std::vector<Object*>> rows;
  for (Object* o : cs::Placed(world)) rows[o->Position().z].push_back(o);
  return rows;
}

// With the least and the greatest gap equal, the random draw has one outcome, so the rows can be
// worked out by hand: a gap of 2 puts boxes 10 long 12 apart.
cs::Json Fixed(float gap) {
  return {{"betweenDistanceMin", gap}, {"betweenDistanceMax", gap}};
}

class Spawner : public ::testing::Test {
 protected:
  // LevelRatio is static and outlives the world, so it is reset on both sides of a test; otherwise
  // a ratio set by one test would change the gaps and lanes of the next.
  void SetUp() override { game::StageManager::LevelRatio = 0; }
  void TearDown() override { game::StageManager::LevelRatio = 0; }
  engine::World world;
};

TEST_F(Spawner, TemplatesAreMeasuredAndSwitchedOffAndCopiesAreMadeOffUnderTheStreamingRoot) {
  ObjectSpawner* s = LoadSpawner(world, Fixed(0));
  // The templates are already gathered and measured once the scene is loaded, before any call to
  // SpawnCourse.
  ASSERT_EQ(s->spawnObjects.size(), 1u);
  const CourseObject& templ = *s->spawnObjects[0];
  EXPECT_FALSE(templ.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(templ.boundX, 2);
  EXPECT_FLOAT_EQ(templ.boundZ, 10);
  EXPECT_FLOAT_EQ(templ.minToCenterDist, 5);
  EXPECT_FLOAT_EQ(templ.centerToMaxDist, 5);
  s->SpawnCourse(0, 30);
  auto placed = cs::Placed(world);
  ASSERT_EQ(placed.size(), 2u);  // rows at 5 and 15; one at 25 would end at the limit
  for (Object* o : placed) {
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->Parent(), s->activeObjectRoot.Get());
    EXPECT_EQ(o->GetComponent<CourseObject>()->sameLineCount, 1);
  }
  // The first pivot lies minToCenterDist, 5, past the start, so that the box begins at 0. With no
  // gap the next is one box length further, at 15.
  EXPECT_FLOAT_EQ(placed[0]->Position().z, 5);
  EXPECT_FLOAT_EQ(placed[1]->Position().z, 15);
  EXPECT_FLOAT_EQ(placed[0]->Position().y, 0.5f);
}

TEST_F(Spawner, AFullRowUsesEveryLaneAndIsFollowedByASingleObject) {
  cs::Json f = Fixed(2);
  f["lineCount"] = 3;
  f["lineWidth"] = 4;
  // The list offers nothing but 3, so the single rows in between can't have been drawn from it:
  // they come from the rule that a row of several is followed by a row of one.
  f["sameLineObjectCountList"] = {3};
  LoadSpawner(world, f)->SpawnCourse(0, 200);
  auto rows = Rows(world);
  // Four rows show the alternation twice: 3, 1, 3, 1. The check also keeps the loop below from
  // passing over an empty map.
  ASSERT_GE(rows.size(), 4u);
  int i = 0;
  for (auto& [z, row] : rows) {
    // The index counts single rows too, since it moves on before the continue below; rows 0, 2, 4
    // and so on, counted from the start of the course, are the full ones.
    const size_t want = i++ % 2 == 0 ? 3 : 1;
    ASSERT_EQ(row.size(), want) << "row at z " << z;
    if (want != 3) continue;
    std::vector<float> xs;
    // Which object of a row takes which lane is left open, so the x values are sorted before they
    // are held against the lanes at -4, 0 and 4.
    for (Object* o : row) xs.push_back(o->Position().x);
    std::sort(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(xs[0], -4);
    EXPECT_FLOAT_EQ(xs[1], 0);
    EXPECT_FLOAT_EQ(xs[2], 4);
    for (size_t k = 0; k < row.size(); ++k)
      EXPECT_EQ(row[k]->GetComponent<CourseObject>()->sameLineCount, 3);
  }
}

TEST_F(Spawner, RowsTakeDistinctLanesAndRecordTheirLane) {
  cs::Json f = Fixed(1);
  f["lineCount"] = 4;
  f["lineWidth"] = 3;
  f["sameLineObjectCountList"] = {1, 2};
  LoadSpawner(world, f)->SpawnCourse(0, 1000);
  // Starting previous at 1 lets the first row have either size.
  int multi = 0, previous = 1;
  for (auto& [z, row] : Rows(world)) {
    if (previous >= 2) {
      EXPECT_EQ(row.size(), 1u) << "two rows of several objects at z " << z;
    }
    previous = int(row.size());
    multi += row.size() > 1;
    std::vector<int> lanes;
    for (Object* o : row) {
      const auto* c = o->GetComponent<CourseObject>();
      EXPECT_EQ(c->lineCount, 4);
      EXPECT_FLOAT_EQ(c->lineWidth, 3);
      // The recorded lane must agree with where the object stands: lane 2 gives -4 + 3 * 2 = 2.
      EXPECT_FLOAT_EQ(o->Position().x, -4 + 3.0f * float(c->lineIndex));
      lanes.push_back(c->lineIndex);
    }
    std::sort(lanes.begin(), lanes.end());
    // std::unique drops only neighbours that are equal, hence the sort before it; it returns the
    // end just when no lane was taken twice.
    EXPECT_EQ(std::unique(lanes.begin(), lanes.end()), lanes.end());
    for (int l : lanes) EXPECT_TRUE(l >= 0 && l < 4);
  }
  // The sizes are drawn at random. Rows 11 apart give about 90 over this length, so more than five
  // of several objects can be expected, and without them the checks above would prove little.
  EXPECT_GT(multi, 5);
}

TEST_F(Spawner, EmptyRangesShortRangesAndEmptyRowsPlaceNothing) {
  struct Case {
    const char* what;
    float begin, end;
    cs::Json counts;
  };
  // The range of 9.5 is half a unit too short for one box of 10. The last range has plenty of
  // room, so there it is the row size of 0 that keeps the road empty.
  for (const Case& c : {Case{"begin beyond end", 50, 0, cs::Json::array()},
                        Case{"shorter than one row", 0, 9.5f, cs::Json::array()},
                        Case{"rows of none", 0, 500, cs::Json::array({0})}}) {
    engine::World w;
    cs::Json f = Fixed(3);
    f["sameLineObjectCountList"] = c.counts;
    LoadSpawner(w, f)->SpawnCourse(c.begin, c.end);
    EXPECT_TRUE(cs::Placed(w).empty()) << c.what;
  }
}

TEST_F(Spawner, MarginsAndTheEndTestWithAndWithoutSpawnAtEndLine) {
  struct Case {
    bool atEndLine;
    float beginMargin, endMargin;
    std::vector<float> rows;
  };
  // With the margins the rows start at 3 and the limit is 100 - 10 = 90. The row at 88 would reach
  // 93, so it needs spawnAtEndLine; the next would begin at 93, already past the limit. Without
  // margins the row at 95 ends exactly at 100, and that too counts as not fitting.
  for (const Case& c : {Case{false, 0, 0, {5, 15, 25, 35, 45, 55, 65, 75, 85}},
                        Case{true, 0, 0, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}},
                        Case{false, 3, 10, {8, 18, 28, 38, 48, 58, 68, 78}},
                        Case{true, 3, 10, {8, 18, 28, 38, 48, 58, 68, 78, 88}}}) {
    engine::World w;
    cs::Json f = Fixed(0);
    f["spawnAtEndLine"] = c.atEndLine;
    f["noSpawnBeginDist"] = c.beginMargin;
    f["noSpawnEndDist"] = c.endMargin;
    LoadSpawner(w, f)->SpawnCourse(0, 100);
    std::vector<float> zs;
    for (auto& [z, row] : Rows(w)) zs.push_back(z);
    // The floats can be compared exactly because all the positions are small whole numbers, which
    // add up without rounding.
    EXPECT_EQ(zs, c.rows) << "spawnAtEndLine " << c.atEndLine << ", margins " << c.beginMargin
                          << "/" << c.endMargin;
  }
}

TEST_F(Spawner, AlignModesPutTheEdgeOnTheDrawnX) {
  struct Case {
    const char* mode;
    float x;
  };
  // The box is 4 wide and the drawn x is 10 at both ends of alignX. A left edge at 10 puts the
  // middle at 10 + 2 = 12, a right edge at 10 puts it at 8.
  for (const Case& c : {Case{"alignLeftToLine", 12}, Case{"alignRightToLine", 8}}) {
    engine::World w;
    cs::Json f = Fixed(0);
    f[c.mode] = true;
    f["alignX"] = {10, 10};
    f["lineCount"] = 3;
    f["lineWidth"] = 50;  // lanes play no part in the align modes
    LoadSpawner(w, f, Vec3(4, 1, 10))->SpawnCourse(0, 40);
    auto placed = cs::Placed(w);
    ASSERT_FALSE(placed.empty());
    for (Object* o : placed) EXPECT_FLOAT_EQ(o->Position().x, c.x) << c.mode;
  }
}

TEST_F(Spawner, GapsFollowTheDifficultyWhenAsked) {
  struct Case {
    float ratio;
    float gap;
  };
  // The gap runs from 20 at ratio 0 to 4 at ratio 1, so 0.5 gives 20 - 16 * 0.5 = 12. Ratios of 2
  // and -1 are held to the ends of that range.
  for (const Case& c : {Case{0, 20}, Case{1, 4}, Case{0.5f, 12}, Case{2, 4}, Case{-1, 20}}) {
    engine::World w;
    game::StageManager::LevelRatio = c.ratio;
    // The plain distances of 100 are there to be ignored: if they were used, the rows would stand
    // 110 apart.
    cs::Json f = {{"useLevelDifficulty", true},
                  {"betweenDistanceEasy", {20, 20}},
                  {"betweenDistanceHard", {4, 4}},
                  {"betweenDistanceMin", 100},
                  {"betweenDistanceMax", 100}};
    LoadSpawner(w, f)->SpawnCourse(0, 200);
    auto rows = Rows(w);
    ASSERT_GE(rows.size(), 2u);
    auto second = std::next(rows.begin());
    // Pivots of equal boxes are a box length plus the gap apart, hence the 10.
    EXPECT_NEAR(second->first - rows.begin()->first, 10 + c.gap, 1e-3) << "ratio " << c.ratio;
  }
}

TEST_F(Spawner, LanesMoveTowardTheirHardValuesOnceBeforeTheFirstSpawn) {
  game::StageManager::LevelRatio = 0.5f;
  cs::Json f = Fixed(0);
  f["useIineDifficulty"] = true;
  f["lineCount"] = 2;
  f["lineCountHard"] = 5;  // 3.5 lanes at half difficulty: 3
  f["lineWidth"] = 2;
  f["lineWidthHard"] = 4;
  f["lineRandWidthHard"] = 0;
  f["lineRandHeightHard"] = 0;
  ObjectSpawner* s = LoadSpawner(world, f);
  EXPECT_EQ(s->lineCount, 2);  // not before the first spawn
  s->SpawnCourse(0, 20);
  EXPECT_EQ(s->lineCount, 3);
  EXPECT_FLOAT_EQ(s->lineWidth, 3);
  // Applying the difficulty again at ratio 1 would show, as the hard values are 5 lanes, 4 wide.
  game::StageManager::LevelRatio = 1;
  s->SpawnCourse(100, 120);
  EXPECT_EQ(s->lineCount, 3);  // once only
  EXPECT_FLOAT_EQ(s->lineWidth, 3);
}

TEST_F(Spawner, JitterStaysWithinHalfItsWidth) {
  cs::Json f = Fixed(5);
  f["lineRandWidth"] = 2;
  f["lineRandHeight"] = 4;
  LoadSpawner(world, f)->SpawnCourse(0, 2000);
  float z = 0;
  bool moved = false;
  // The order check needs the copies in the order they lie along the road; unlike Rows, this loop
  // doesn't sort them.
  for (Object* o : cs::Placed(world)) {
    const Vec3 p = o->Position();
    // A jitter width of 2 allows 1 to either side of lane 0 at -4; the small extra is for float
    // rounding.
    EXPECT_LE(std::fabs(p.x + 4), 1.0f + 1e-4f);
    moved |= p.x != -4;
    EXPECT_GT(p.z, z);  // jitter never reorders rows 20 apart
    z = p.z;
  }
  // Without this the test would also pass if no jitter were applied at all.
  EXPECT_TRUE(moved);
}

TEST_F(Spawner, MeasuringWithoutMeshesKeepsTheExtentsItHas) {
  // Bare has no renderer, and its extents come from the scene's fields; a measurement that wrote
  // zeros over them would show.
  cs::Json objects = cs::Json::array(
      {{{"name", "Bare"},
        {"components",
         cs::Json::array({{{"type", "CourseObject"}, {"boundZ", 7}, {"minToCenterDist", 3}}})}},
       {{"name", "Offset"},
        {"position", {0, 0, 100}},
        {"components", cs::Json::array({{{"type", "CourseObject"}}})},
        {"children", cs::Json::array({cs::BoxTemplate("Part", Vec3(3, 1, 6), Vec3(2, 0, 1))})}}});
  vs::LoadScene(world, vs::Scene(objects), "bounds.json");
  auto* bare = world.Find("Bare")->GetComponent<CourseObject>();
  bare->CalcBound();
  EXPECT_FLOAT_EQ(bare->boundZ, 7);
  EXPECT_FLOAT_EQ(bare->minToCenterDist, 3);
  // The pivot is the renderers' nearest own z (the part at z 101), not the object's.
  auto* offset = world.Find("Offset")->GetComponent<CourseObject>();
  offset->CalcBound();
  EXPECT_FLOAT_EQ(offset->boundX, 3);
  EXPECT_FLOAT_EQ(offset->boundZ, 6);
  // The part is 6 long around z 101, so it covers 98 to 104 and gives 3 on each side. Measured
  // from the object at 100 the sides would be 2 and 4.
  EXPECT_FLOAT_EQ(offset->minToCenterDist, 3);
  EXPECT_FLOAT_EQ(offset->centerToMaxDist, 3);
}

TEST_F(Spawner, TemplatesUnderARootAreDrawnFromItsSwitchedOnObjects) {
  // The holder is itself switched off, so what counts for a template is the child's own switch,
  // not whether it is active in the scene. Off would betray itself by its x of 9.
  cs::Json holder = {
      {"name", "Parked"},
      {"active", false},
      {"children",
       cs::Json::array({cs::BoxTemplate("Long", Vec3(2, 1, 20), Vec3(1, 0, 0)),
                        [] {
                          cs::Json off = cs::BoxTemplate("Off", Vec3(2, 1, 2), Vec3(9, 0, 0));
                          off["active"] = false;
                          return off;
                        }()})}};
  cs::Json f = Fixed(0);
  f["spawnObjectsRoot"] = "Parked";
  cs::Json objects = cs::Json::array({cs::StreamingRoot(), holder,
                                      cs::Spawner("Spawner", f, cs::Json::array())});
  vs::LoadScene(world, vs::Scene(objects), "root.json");
  world.FindFirst<ObjectSpawner>()->SpawnCourse(0, 100);
  auto placed = cs::Placed(world);
  // A fifth box, with its pivot at 90, would end exactly at the limit of 100 and is left out.
  ASSERT_EQ(placed.size(), 4u);  // 20 long each: pivots 10, 30, 50, 70
  for (Object* o : placed) EXPECT_FLOAT_EQ(o->Position().x, 1);
  EXPECT_FLOAT_EQ(placed[3]->Position().z, 70);
}

}  // namespace

namespace {

TEST(SpawnerPlacement, CopiesGetTheCarAndTheStageHeightWhenAskedAndSwitchedOffTemplatesAreSkipped) {
  for (bool stageY : {false, true}) {
    engine::World world;
    game::StageManager::LevelRatio = 0;
    cs::Json traffic = cs::BoxTemplate("Traffic", Vec3(2, 1, 10), Vec3(-4, 0.5f, 0),
                                       cs::Json::array({{{"type", "NPCCar"}}}));
    cs::Json walker = cs::BoxTemplate("Walker", Vec3(2, 1, 10), Vec3(-4, 0.5f, 0),
                                      cs::Json::array({{{"type", "CourseNPC"}}}));
    cs::Json off = cs::BoxTemplate("Off", Vec3(2, 1, 10), Vec3(-4, 0.5f, 0));
    off["active"] = false;
    cs::Json scene = cs::StageScene({});
    for (auto& o : scene["objects"]) {
      if (o["name"] != "Stage") continue;
      o["position"] = {0, 3, 0};  // the stage stands 3 up
      for (auto& c : o["children"]) {
        if (c["name"] != "NpcSpawner") continue;
        // The whole component is replaced, so none of the fields the stage scene gave this spawner
        // carry over.
        c["components"][0] = {{"type", "ObjectSpawner"}, {"betweenDistanceMin", 0},
                              {"betweenDistanceMax", 0}, {"useStageManagerY", stageY}};
        c["children"] = cs::Json::array({traffic, walker, off});
      }
    }
    vs::LoadScene(world, scene, "placement.json");
    Object* spawnerObj = world.Find("Stage/NpcSpawner");
    spawnerObj->SetActive(true);
    auto* s = spawnerObj->GetComponent<ObjectSpawner>();
    EXPECT_EQ(s->spawnObjects.size(), 2u) << "the switched-off template is no template";
    // This stretch holds 39 boxes end to end, enough for both templates to be drawn.
    s->SpawnCourse(-3000, -2600);
    auto* car = world.FindFirst<game::vehicleController>();
    int traffics = 0, walkers = 0;
    for (Object* o : cs::Placed(world)) {
      if (o->Position().z < -3000) continue;  // the stage's own first stretches
      EXPECT_NE(o->Name(), "Off");
      EXPECT_EQ(o->GetComponent<CourseObject>()->player.Get(), &car->Owner());
      // With useStageManagerY a copy takes the stage's height of 3 and drops the template's own
      // 0.5; without it the template's height on the raised stage is kept, 3 + 0.5.
      EXPECT_FLOAT_EQ(o->Position().y, stageY ? 3.0f : 3.5f) << "useStageManagerY " << stageY;
      if (auto* t = o->GetComponent<game::NPCCar>()) {
        ++traffics;
        EXPECT_EQ(t->playerCar.Get(), car);
      }
      if (auto* w = o->GetComponent<game::CourseNPC>()) {
        ++walkers;
        EXPECT_EQ(w->playerCar.Get(), car);
      }
    }
    // The checks on playerCar run only for copies of each kind, so both kinds must have turned up.
    EXPECT_GT(traffics, 0);
    EXPECT_GT(walkers, 0);
  }
}

}  // namespace

namespace {

// The room a placed thing takes: its measured extents around its pivot. Things that only touch
// leave each other room; the road surface takes none.
TEST(CourseObjectRoom, ThingsOverlapOnlyWhereTheirExtentsCrossNotWhereTheyTouch) {
  engine::World world;
  // The extents differ, 1 before the pivot and 3 behind it, so that mixing up the two ends would
  // fail the cases below.
  auto make = [&](const char* name, engine::Vec3 at) {
    Object* o = world.CreateObject(name);
    o->SetPosition(at);
    auto* c = o->AddComponent<game::CourseObject>();
    c->boundX = 2;
    c->minToCenterDist = 1;
    c->centerToMaxDist = 3;
    return c;
  };
  game::CourseObject* placed = make("Placed", {0, 0, 10});
  // Other stays at the origin throughout: Overlaps judges the position it is handed, so a place
  // can be tried before anything is moved there.
  game::CourseObject* other = make("Other", {0, 0, 0});
  struct Case {
    engine::Vec3 at;
    bool overlaps;
  };
  // Placed covers z 9 to 13. At z 6 the other covers 5 to 9 and just touches; at 6.1 it reaches
  // 9.1. Sideways the two half widths add up to 2.
  for (const Case& c : {Case{{0, 0, 10}, true}, Case{{1.9f, 0, 10}, true},
                        Case{{2, 0, 10}, false},    // side by side, touching
                        Case{{0, 0, 6}, false},     // its far end at the other's near end
                        Case{{0, 0, 6.1f}, true},   // a little into it
                        Case{{0, 0, 14}, false},    // its near end at the other's far end
                        Case{{0, 0, 13.9f}, true}})
    EXPECT_EQ(other->Overlaps(c.at, *placed), c.overlaps) << c.at.x << ", " << c.at.z;
  EXPECT_FALSE(placed->IsGround());
  // The layer needs its name before LayerIndex can look it up below.
  world.SetLayerName(8, "Ground");
  Object* road = world.CreateObject("Road");
  road->AddComponent<game::CourseObject>();
  Object* surface = world.CreateObject("Surface");
  surface->SetParent(road);
  // The layer is set on the child, not on the road itself, so IsGround has to take in the parts
  // below its object.
  surface->SetLayer(world.LayerIndex("Ground"));
  EXPECT_TRUE(road->GetComponent<game::CourseObject>()->IsGround());
}

// A passenger keeps the road before it clear of what costs a life: the room runs back from its
// near end for the length it asks, across its width plus the other thing's own.
TEST(CourseObjectRoom, TheClearRoomRunsBackFromTheKeepersNearEndAcrossItsWidth) {
  engine::World world;
  Object* keeperObject = world.CreateObject("Keeper");
  keeperObject->SetPosition({0, 0, 100});
  auto* keeper = keeperObject->AddComponent<game::CourseObject>();
  keeper->minToCenterDist = 0.5f;
  keeper->clearAhead = {4, 30};  // room: z 69.5 to 99.5, x within 2 plus half the other's width
  Object* thingObject = world.CreateObject("Thing");
  auto* thing = thingObject->AddComponent<game::CourseObject>();
  thing->boundX = 2;
  thing->minToCenterDist = 1;
  thing->centerToMaxDist = 3;
  struct Case {
    engine::Vec3 at;
    bool inRoom;
  };
  const engine::Vec3 there = keeperObject->Position();
  // The thing reaches 1 before its pivot and 3 behind it. At 66.5 its far end is at 69.5, where
  // the room begins; at 100.5 its near end is at 99.5, where the room ends. Across, 2 plus its
  // half width of 1 makes 3 the first x that is clear.
  for (const Case& c : {Case{{0, 0, 80}, true}, Case{{-2.9f, 0, 80}, true},
                        Case{{3, 0, 80}, false},        // beside the room, touching it
                        Case{{0, 0, 66.4f}, false},     // its far end short of the room
                        Case{{0, 0, 66.5f}, false},     // its far end touching the room
                        Case{{0, 0, 66.6f}, true},      // reaching into it
                        Case{{0, 0, 100.5f}, false},    // at the keeper's near end: past it
                        Case{{0, 0, 100.4f}, true}})
    EXPECT_EQ(thing->ReachesClearRoom(c.at, *keeper, there), c.inRoom) << c.at.x << ", " << c.at.z;
  // A room lacking either width or length is no room. At z 99 the thing covers 98 to 102, so it
  // would reach into a room of 4 by 30.
  for (engine::Vec2 none : {engine::Vec2{0, 0}, engine::Vec2{4, 0}, engine::Vec2{0, 30}}) {
    keeper->clearAhead = none;
    EXPECT_FALSE(thing->ReachesClearRoom({0, 0, 99}, *keeper, there)) << none.x << ", " << none.y;
  }
}

// What costs a life on contact: traffic, a walker, or anything with a part on the obstacle layer.
TEST(CourseObjectRoom, TrafficWalkersAndObstaclesCostALife) {
  engine::World world;
  world.SetLayerName(9, "Obstacle");
  auto make = [&](const char* name) {
    Object* o = world.CreateObject(name);
    return std::make_pair(o, o->AddComponent<game::CourseObject>());
  };
  auto [traffic, trafficCourse] = make("Traffic");
  // Traffic and the walker are known by their component alone, as neither has a part on the
  // obstacle layer; the cone is known by the layer of its child.
  traffic->AddComponent<game::NPCCar>();
  auto [walker, walkerCourse] = make("Walker");
  walker->AddComponent<game::CourseNPC>();
  auto [cone, coneCourse] = make("Cone");
  Object* body = world.CreateObject("Body");
  body->SetParent(cone);
  body->SetLayer(world.LayerIndex("Obstacle"));
  // The coin has nothing but a CourseObject, which on its own must not cost a life.
  auto [coin, coinCourse] = make("Coin");
  EXPECT_TRUE(trafficCourse->CostsALife());
  EXPECT_TRUE(walkerCourse->CostsALife());
  EXPECT_TRUE(coneCourse->CostsALife());
  EXPECT_FALSE(coinCourse->CostsALife());
}

}  // namespace
