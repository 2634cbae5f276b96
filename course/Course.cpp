/*
 * Gathers the spawners beneath this object and passes each chosen one the same range. Without
 * listed random spawners, all of them run. Otherwise unlisted ones run and listed ones each face
 * an even draw.
 */
#include "course/Course.h"

#include <algorithm>

#include "course/ObjectSpawner.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"

namespace game {

bool Course::IsRandom(const ObjectSpawner* spawner) const {
  return std::any_of(randomSpawners.begin(), randomSpawners.end(),
                     [&](const engine::Ref<ObjectSpawner>& r) { return r.Get() == spawner; });
}

void Course::SpawnCourse(float begin, float end) {
  for (auto& o : activeObjects)
    if (o && !o->ActiveSelf()) o->SetActive(true);
  // Rebuilt on each call, so entries loaded through the fields or left by an earlier call are
  // dropped.
  objectSpawners.clear();
  for (ObjectSpawner* s : Owner().GetComponentsInChildren<ObjectSpawner>()) objectSpawners.push_back(s);
  if (randomSpawners.empty() || objectSpawners.empty()) {
    for (auto& s : objectSpawners) s->SpawnCourse(begin, end);
    return;
  }
  engine::Random& random = GetRandom();
  int spawned = 0;
  for (auto& s : objectSpawners) {
    if (!IsRandom(s.Get())) {
      s->SpawnCourse(begin, end);
    } else if (random.Range(0, 2) == 0) {
      s->SpawnCourse(begin, end);
      ++spawned;
    }
  }
  // Reached with zero when every draw failed; one listed entry is then picked, and an empty
  // reference lays nothing more.
  if (spawned > 0) return;
  ObjectSpawner* pick = randomSpawners[size_t(random.Range(0, int(randomSpawners.size())))].Get();
  if (pick) pick->SpawnCourse(begin, end);
}

void Course::Fields(engine::FieldList<Course>& f) {
  f.Add("objectSpawners", &Course::objectSpawners).Add("courseDist", &Course::courseDist);
  f.Add("randomSpawners", &Course::randomSpawners).Add("activeObjects", &Course::activeObjects);
}

DASHPILE_COMPONENT(Course)

}  // namespace game
