/*
 * Turns a stretch of road into rows of switched-off copies under the streaming root. Awake
 * collects and measures the templates; SpawnCourse then walks a z cursor along the range, drawing
 * row size, lanes, templates and gap for each row, and hands each object to Place, which skips it
 * when RoomTaken finds the spot occupied. Copies from earlier calls and other spawners are
 * children of the same root, so the order of spawning decides who gets the room. Random draws come
 * from one shared sequence, so adding, dropping or reordering a draw changes everything placed
 * after it.
 */
#include "course/ObjectSpawner.h"

#include <algorithm>
#include <string>

#include "course/CourseNPC.h"
#include "course/CourseObject.h"
#include "course/NPCCar.h"
#include "course/StreamingManager.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "stage/StageManager.h"
#include "vehicle/vehicleController.h"

namespace game {

namespace {

// Clamped to 0..1, so the interpolations below stay between their easy and hard ends.
float Difficulty() {
  return engine::Clamp01(StageManager::LevelRatio);
}

// Climbs from the object to just below `top`; the switch of `top` itself is not looked at.
bool SwitchedOnUpTo(const engine::Object& o, const engine::Object& top) {
  for (const engine::Object* p = &o; p && p != &top; p = p->Parent())
    if (!p->ActiveSelf()) return false;
  return true;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

void ObjectSpawner::Awake() {
  engine::World& world = GetWorld();
  playerCar = world.FindFirst<vehicleController>();
  spawnObjects.clear();
  // While a scene loads the children may not count as active in the hierarchy yet, so the
  // own switches up to this spawner decide.
  for (const auto& child : Owner().Children()) {
    for (CourseObject* templ : child->GetComponentsInChildren<CourseObject>(true)) {
      if (!SwitchedOnUpTo(templ->Owner(), Owner())) continue;
      // The templates' extents are needed for row spacing and room tests, and the copies are
      // compared by the same fields.
      templ->CalcBound();
      spawnObjects.push_back(templ);
    }
  }
  // Done in a second pass because a template may sit below another: switching the outer one off
  // during the collection would make SwitchedOnUpTo reject the inner one.
  for (auto& templ : spawnObjects) templ->Owner().SetActive(false);
  stageManager = Owner().GetComponentInParent<StageManager>(true);
  FindStreamingRoot();
}

// At creation only the objects before the spawner are there; a spawn looks again.
void ObjectSpawner::FindStreamingRoot() {
  auto* streaming = GetWorld().FindFirst<StreamingManager>(true);
  activeObjectRoot = streaming ? &streaming->Owner() : nullptr;
}

int ObjectSpawner::LaneCountAt(float t) const {
  // Interpolates from the present lineCount, which is the easy value only until AdjustLanes has
  // overwritten it.
  if (!useIineDifficulty) return std::max(lineCount, 1);
  // The cast drops the fraction: from 2 to 5 lanes at t = 0.5 gives 3.5, so 3.
  return std::max(static_cast<int>(Lerp(float(lineCount), float(lineCountHard), t)), 1);
}

// Overwrites the easy values in place, so it may run only once per spawner: a second run would
// start from the moved values and drift further towards the hard ones. With width 2, hard width 4
// and t = 0.5, the first run gives 3 and another would give 3.5.
void ObjectSpawner::AdjustLanes() {
  lanesAdjusted_ = true;
  if (!useIineDifficulty) return;
  const float t = Difficulty();
  lineWidth = Lerp(lineWidth, lineWidthHard, t);
  lineCount = static_cast<int>(Lerp(float(lineCount), float(lineCountHard), t));
  lineRandWidth = Lerp(lineRandWidth, lineRandWidthHard, t);
  lineRandHeight = Lerp(lineRandHeight, lineRandHeightHard, t);
}

// With a root set, the templates are looked up afresh on each call and the list from Awake is
// ignored. Otherwise that list is used, without references that have become empty.
std::vector<CourseObject*> ObjectSpawner::Templates() const {
  std::vector<CourseObject*> out;
  if (spawnObjectsRoot) {
    // The templates parked under the root may sit below a switched-off holder; those that are
    // switched on themselves count.
    for (CourseObject* c : spawnObjectsRoot->GetComponentsInChildren<CourseObject>(true))
      if (c->Owner().ActiveSelf()) out.push_back(c);
    return out;
  }
  for (const auto& c : spawnObjects)
    if (c) out.push_back(c.Get());
  return out;
}

// A row of two or more is always followed by a single one. The size is drawn even then and thrown
// away, so the random sequence advances the same way in both cases.
int ObjectSpawner::DrawRowSize(int previous) {
  int k = 1;
  if (!sameLineObjectCountList.empty())
    k = sameLineObjectCountList[GetRandom().Range(0, int(sameLineObjectCountList.size()))];
  return previous >= 2 ? 1 : k;
}

// Starts from all lanes and strikes out random ones until k are left, so the lanes are distinct
// and ascending. With 4 lanes and k = 2, striking lane 1 and then lane 3 leaves 0 and 2. When k
// exceeds lineCount nothing is struck and fewer than k lanes come back.
std::vector<int> ObjectSpawner::DrawLanes(int k) {
  std::vector<int> lanes(static_cast<size_t>(lineCount));
  for (int i = 0; i < lineCount; ++i) lanes[size_t(i)] = i;
  for (int removed = 0; removed < lineCount - k && !lanes.empty(); ++removed)
    lanes.erase(lanes.begin() + GetRandom().Range(0, int(lanes.size())));
  return lanes;
}

// With level difficulty, both ranges are drawn from and the results blended: 10 from the easy
// range and 20 from the hard one at t = 0.25 give 12.5.
float ObjectSpawner::DrawGap(float t) {
  engine::Random& random = GetRandom();
  if (!useLevelDifficulty) return random.Range(betweenDistanceMin, betweenDistanceMax);
  const float a = random.Range(betweenDistanceEasy.x, betweenDistanceEasy.y);
  const float b = random.Range(betweenDistanceHard.x, betweenDistanceHard.y);
  return Lerp(a, b, t);
}

float ObjectSpawner::DrawX(const CourseObject& templ, int lane) {
  engine::Random& random = GetRandom();
  const float jx = random.Range(-0.5f * lineRandWidth, 0.5f * lineRandWidth);
  // The z jitter is drawn here too, in every mode, so that the draws keep their order.
  jitterZ_ = random.Range(-0.5f * lineRandHeight, 0.5f * lineRandHeight);
  // Half the width is added so that the object's left edge, not its centre, lands on the drawn x.
  // The lane and the x jitter play no part when aligned, and left wins if both flags are set.
  if (alignLeftToLine) return random.Range(alignX.x, alignX.y) + 0.5f * templ.boundX;
  if (alignRightToLine) return random.Range(alignX.x, alignX.y) - 0.5f * templ.boundX;
  // Lanes count to the right from the template's own x: with lineWidth 3, lane 2 lies 6 further
  // along x, plus jitter.
  return templ.Owner().Position().x + jx + lineWidth * float(lane);
}

void ObjectSpawner::Place(CourseObject& templ, int lane, int rowSize, float z) {
  // Has to come before `at` is built, since DrawX also sets jitterZ_.
  const float x = DrawX(templ, lane);
  const engine::Object& t = templ.Owner();
  const float y = useStageManagerY && stageManager ? stageManager->Owner().Position().y
                                                   : t.Position().y;
  const engine::Vec3 at(x, y, z + jitterZ_);
  // A refused object is dropped without a second try, so a row may end up with fewer objects than
  // were drawn for it.
  if (RoomTaken(templ, at)) {
    engine::PostEvent(GetWorld(), "noRoom",
                      {{"template", t.Name()}, {"x", x}, {"z", at.z}, {"lane", lane}});
    return;
  }
  engine::Object* copy = GetWorld().Instantiate(t, at, t.Rotation(), activeObjectRoot);
  // A copy of a switched-off template is made switched off: it stays so until streamed in.
  copy->SetActive(false);
  engine::PostEvent(GetWorld(), "placed",
                    {{"path", copy->Path()}, {"x", x}, {"z", z + jitterZ_}, {"lane", lane}});
  // sameLineCount takes the drawn row size, whether or not the other objects of the row found
  // room.
  if (auto* c = copy->GetComponent<CourseObject>()) {
    c->lineCount = lineCount;
    c->lineIndex = lane;
    c->lineWidth = lineWidth;
    c->sameLineCount = rowSize;
    if (playerCar) c->player = &playerCar->Owner();
  }
  if (auto* car = copy->GetComponent<NPCCar>()) car->playerCar = playerCar;
  if (auto* npc = copy->GetComponent<CourseNPC>()) npc->playerCar = playerCar;
}

// Spawners fill the same stretch one after another; what one has placed keeps its room (a
// barrier never stands in a passenger's ring, a car never on a walker), and the road before a
// passenger stays free of what costs a life. The road surface takes no room.
bool ObjectSpawner::RoomTaken(const CourseObject& templ, engine::Vec3 at) const {
  // Without a root there are no placed objects to compare with.
  if (!activeObjectRoot || templ.IsGround()) return false;
  const bool harmful = templ.CostsALife();
  for (const auto& child : activeObjectRoot->Children()) {
    // An object due for removal may still be listed as a child, but it no longer holds its room.
    if (child->MarkedForDestroy()) continue;
    const auto* placed = child->GetComponent<CourseObject>();
    if (!placed || placed->IsGround()) continue;
    if (templ.Overlaps(at, *placed)) return true;
    const engine::Vec3 there = child->Position();
    // The clear room is checked both ways, as either object may come first: here a harmful
    // newcomer in the room of a placed object, below a harmful placed object in the room the
    // newcomer would keep.
    if (harmful && templ.ReachesClearRoom(at, *placed, there)) return true;
    if (placed->ReachesClearRoom(there, templ, at) && placed->CostsALife())
      return true;
  }
  return false;
}

namespace {

// One row of a spawn call: the spawner, the templates drawn and the lanes they go to.
void PostSpawn(ObjectSpawner& spawner, const std::vector<CourseObject*>& row,
               const std::vector<int>& lanes, float z) {
  // Posted before the row is placed, so it reports what was drawn, including objects that then
  // find no room. The lanes are cut to the row's length, as the two lists can differ.
  nlohmann::json templates = nlohmann::json::array();
  for (const CourseObject* t : row) templates.push_back(t->Owner().Name());
  engine::PostEvent(
      spawner.GetWorld(), "spawn",
      {{"spawner", spawner.Owner().Path()},
       {"templates", templates},
       {"z", z},
       {"lanes", std::vector<int>(lanes.begin(),
                                  lanes.begin() + long(std::min(lanes.size(), row.size())))}});
}

}  // namespace

void ObjectSpawner::SpawnCourse(float begin, float end) {
  if (!lanesAdjusted_) AdjustLanes();
  if (!activeObjectRoot) FindStreamingRoot();
  const float t = Difficulty();
  const std::vector<CourseObject*> templates = Templates();
  // Leaves before any random draw, so a spawner without templates does not disturb the sequence.
  if (templates.empty()) return;
  engine::Random& random = GetRandom();
  float z = begin + noSpawnBeginDist;
  const float limit = end - noSpawnEndDist;
  int previous = 1;
  while (true) {
    if (lineCount < 1) lineCount = 1;
    const int k = DrawRowSize(previous);
    const std::vector<int> lanes = DrawLanes(k);
    std::vector<CourseObject*> row;
    float near = 0, far = 0;
    for (int i = 0; i < k; ++i) {
      CourseObject* templ = templates[size_t(random.Range(0, int(templates.size())))];
      // Templates under the root were not measured by Awake, which covers only the spawner's
      // children, so it is done here before their extents are read.
      if (spawnObjectsRoot) templ->CalcBound();
      near = std::max(near, templ->minToCenterDist);
      far = std::max(far, templ->centerToMaxDist);
      row.push_back(templ);
    }
    // The cursor marks where the row's near end may begin; adding the largest near extent gives
    // the line shared by the pivots. From 10 with near 2, far 3 and gap 5, the line is 12 and the
    // next row begins at 20.
    z += near;
    // With limit 100, a line at 98 and far 3, the row would reach 101 and ends the loop; with
    // spawnAtEndLine only the line itself must lie before the limit, so it is still placed.
    if (spawnAtEndLine ? z >= limit : z + far >= limit) break;
    PostSpawn(*this, row, lanes, z);
    for (size_t i = 0; i < row.size() && i < lanes.size(); ++i)
      Place(*row[i], lanes[i], k, z);
    const float next = z + far + DrawGap(t);
    // Rows that take no room and no gap would never reach the end: the range is full.
    if (!(next > z)) break;
    z = next;
    previous = k;
  }
}

// Looks for templates by the same rules as Templates and Awake, but only reads the scene.
std::optional<engine::SceneProblem> ObjectSpawner::CheckScene(const ObjectSpawner& s) {
  bool hasTemplate = false;
  if (s.spawnObjectsRoot) {
    for (CourseObject* c : s.spawnObjectsRoot->GetComponentsInChildren<CourseObject>(true))
      hasTemplate |= c->Owner().ActiveSelf();
  } else {
    for (const auto& child : s.Owner().Children())
      for (CourseObject* c : child->GetComponentsInChildren<CourseObject>(true))
        hasTemplate |= SwitchedOnUpTo(c->Owner(), s.Owner());
  }
  if (!hasTemplate)
    return engine::SceneProblem{
        "spawnObjectsRoot",
        s.spawnObjectsRoot ? "has no switched-on object with a CourseObject to spawn"
                           : "the spawner has nothing to spawn: no child with a CourseObject "
                             "and no spawnObjectsRoot"};
  // The lane count moves steadily between its two ends, so the smaller end holds for every
  // difficulty: with 4 lanes easy and 2 hard, a row size of 3 is refused. A size of 0 passes and
  // gives an empty row, which only widens the gap.
  const int lanes = std::min(s.LaneCountAt(0), s.LaneCountAt(1));
  for (int k : s.sameLineObjectCountList)
    if (k < 0 || k > lanes)
      return engine::SceneProblem{"sameLineObjectCountList",
                                  "row size " + std::to_string(k) + " does not fit " +
                                      std::to_string(lanes) + " lane(s)"};
  return std::nullopt;
}

void ObjectSpawner::Fields(engine::FieldList<ObjectSpawner>& f) {
  using C = ObjectSpawner;
  f.Add("betweenDistanceMin", &C::betweenDistanceMin);
  f.Add("betweenDistanceMax", &C::betweenDistanceMax);
  f.Add("useLevelDifficulty", &C::useLevelDifficulty);
  f.Add("betweenDistanceEasy", &C::betweenDistanceEasy);
  f.Add("betweenDistanceHard", &C::betweenDistanceHard);
  f.Add("lineWidth", &C::lineWidth).Add("lineCount", &C::lineCount);
  f.Add("lineRandWidth", &C::lineRandWidth).Add("lineRandHeight", &C::lineRandHeight);
  f.Add("useIineDifficulty", &C::useIineDifficulty);
  f.Add("lineWidthHard", &C::lineWidthHard).Add("lineCountHard", &C::lineCountHard);
  f.Add("lineRandWidthHard", &C::lineRandWidthHard);
  f.Add("lineRandHeightHard", &C::lineRandHeightHard);
  f.Add("sameLineObjectCountList", &C::sameLineObjectCountList);
  f.Add("noSpawnBeginDist", &C::noSpawnBeginDist).Add("noSpawnEndDist", &C::noSpawnEndDist);
  f.Add("spawnAtEndLine", &C::spawnAtEndLine).Add("spawnObjectsRoot", &C::spawnObjectsRoot);
  f.Add("alignLeftToLine", &C::alignLeftToLine).Add("alignRightToLine", &C::alignRightToLine);
  f.Add("alignX", &C::alignX).Add("useStageManagerY", &C::useStageManagerY);
  f.Add("playerCar", &C::playerCar).Add("spawnObjects", &C::spawnObjects);
  f.Add("stageManager", &C::stageManager).Add("activeObjectRoot", &C::activeObjectRoot);
}

DASHPILE_COMPONENT(ObjectSpawner)

}  // namespace game
