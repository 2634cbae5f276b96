#pragma once
// A course or crossing template. It stays switched off except while it lays a stretch: then
// its spawners fill the stretch's range, all of them, or with random spawners listed only a
// random selection of those.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class ObjectSpawner;

class Course : public engine::Component {
 public:
  std::vector<engine::Ref<ObjectSpawner>> objectSpawners;  // refreshed at every spawn
  float courseDist = 0;  // length of a crossing (straight stretches get theirs from the stage)
  std::vector<engine::Ref<ObjectSpawner>> randomSpawners;
  std::vector<engine::Ref<engine::Object>> activeObjects;  // switched on before each spawn

  // Runs the template's spawners over [begin, end]; the template must be switched on.
  void SpawnCourse(float begin, float end);

  static void Fields(engine::FieldList<Course>& f);

 private:
  bool IsRandom(const ObjectSpawner* spawner) const;
};

}  // namespace game
