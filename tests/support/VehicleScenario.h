#pragma once
// Car set-ups for tests and benchmarks: a road (ground, optional walls), a car built from
// a small look of its own (box body, cylinder wheels) with the tuning a test asks for, the
// game's own test road, and a scripted finger.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace game {
class vehicleController;
}

namespace vehiclescenario {

using Json = nlohmann::json;

// The game's layer table and physics layer matrix, as the test road has them.
Json GameLayers();
Json GamePhysics();

struct RoadSpec {
  float length = 400;  // along z, centred on centerZ
  float centerZ = 0;
  float halfWidth = 8;  // the ground's half width
  bool walls = false;   // walls standing just outside +-halfWidth
  float groundTop = 0;  // height of the road surface
};

struct CarSpec {
  engine::Vec3 position{0, 0, 0};
  float heading = 0;          // degrees about y
  float wheelRadius = 0.36f;  // of the wheel meshes
  float wheelWidth = 0.28f;
  float wheelScale = 1;        // uniform scale of the wheel objects
  bool wheelChild = false;     // each wheel carries a hub child
  float wheelChildScaleY = 1;  // the hub's y scale
  float halfTrack = 0.82f;     // wheel x
  float frontZ = 1.3f, backZ = -1.25f;
  engine::Vec3 bodySize{1.8f, 0.8f, 4};
  float bodyY = 0.8f;
  bool rider = false;                // the game's rider template on the roof
  Json controller = Json::object();  // vehicleController fields over the defaults below
};

// Defaults of the test car: a frictionless tyre, no drag, the engine-sound speeds set.
Json DefaultController();
// Objects of a scene.
Json RoadObjects(const RoadSpec& road);
Json CarObject(const CarSpec& car);
// A whole scene: game layers and physics, the given objects.
Json Scene(const Json& objects);
// Writes `scene` to a temporary file named `name` and loads it.
void LoadScene(engine::World& world, const Json& scene, const std::string& name = "car.json");
// Road plus car in one go; returns the car.
game::vehicleController* LoadCarOnRoad(engine::World& world, const CarSpec& car,
                                       const RoadSpec& road = {},
                                       const std::string& name = "car.json");

// Swings the car round its physics body's position by `degrees` about y, the sprung body with
// it, and leaves it spinning at `spin` degrees per second about y, as a side hit would.
void SwingRound(game::vehicleController& car, float degrees, float spin = 0);

std::string TestRoadPath();
std::string CarTemplatePath();

// Frames of 1/60 s by default.
inline constexpr float kFrame = 1.0f / 60.0f;
void RunFrames(engine::World& world, int frames, float dt = kFrame);
// Frames until `seconds` of game time have passed.
void RunSeconds(engine::World& world, float seconds, float dt = kFrame);

// A finger that a test moves between frames: press, move, release. Each change is fed at the
// start of the next frame, as a touch screen would.
class Finger : public engine::InputSource {
 public:
  explicit Finger(engine::World& world);
  ~Finger() override;
  void Down(engine::Vec2 at);
  void MoveTo(engine::Vec2 at);
  void Up();
  void Key(engine::Key key, bool down);
  void Feed(long frame, engine::Input& input) override;

 private:
  engine::World& world_;
  std::vector<std::function<void(engine::Input&)>> pending_;
};

}  // namespace vehiclescenario
