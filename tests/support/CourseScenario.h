#pragma once
// Stage and course set-ups for tests and benchmarks: a box template of a given extent, a
// spawner over templates, a streaming root, and a whole small stage (pivots, straight and
// crossing templates, the five spawners, an end line, a car on a long ground).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game {
class StageManager;
class ObjectSpawner;
}  // namespace game

namespace coursescenario {

using Json = nlohmann::json;

// A placeable object: a box mesh of `size` with its pivot at `position`, and a CourseObject.
Json BoxTemplate(const std::string& name, engine::Vec3 size, engine::Vec3 position = {0, 0, 0},
                 const Json& extraComponents = Json::array(), const char* layer = nullptr);
// A spawner object with its fields and template children.
Json Spawner(const std::string& name, const Json& fields, const Json& templates);
Json StreamingRoot();
// A course template (switched off) holding spawners.
Json CourseTemplate(const std::string& name, float courseDist, const Json& spawners,
                    const Json& extra = Json::object());

struct StageSpec {
  int level = 1;
  float forward = 100, behind = -20;        // pivot z
  Json stage = Json::object();              // StageManager fields over the defaults
  int courseCount = 3;                      // straight templates "Course0".. each with scenery
  std::vector<int> crossAppear{1, 3};       // one crossing template per entry
  bool traffic = true;                      // the npc spawner places traffic boxes
  bool rider = false;                       // the car carries the game's rider
  bool testStage = true;                    // write `level` to the store
};

// The whole stage scene, and loading it.
Json StageScene(const StageSpec& spec);
game::StageManager* LoadStage(engine::World& world, const StageSpec& spec,
                              const std::string& name = "stage.json");

// Copies under the streaming root, in order.
std::vector<engine::Object*> Placed(engine::World& world);

}  // namespace coursescenario
