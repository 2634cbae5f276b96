/*
 * Builds test scenes as JSON, writes them to the process's temp folder and loads them through the
 * world's own scene loader. Layer and physics tables are read from the test road, while the road
 * and car objects are put together here from their specs. Once a scene is loaded, tests run frames
 * by count or by game time, and a finger hands its queued changes to the world's input.
 */
#include "tests/support/VehicleScenario.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/physics/Rigidbody.h"
#include "tests/support/TempDir.h"
#include "vehicle/vehicleController.h"

namespace vehiclescenario {

using engine::Vec3;
namespace fs = std::filesystem;

namespace {

// Throws if the file cannot be opened, and the parser throws on malformed JSON, so a caller never
// gets a half-read document.
Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Json::parse(in);
}

Json V(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

// The JSON library reads a braced list of pairs that start with a string as an object, and a plain
// list of numbers as an array; the nested braces here rely on that.
Json Renderer(const Json& mesh, const Json& color) {
  return {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", {{"color", color}}}};
}

// The centre sits one scaled radius up, so the wheel's lowest point is at the car's own y = 0:
// radius 0.36 at scale 2 gives a centre at 0.72. The cylinder lies along x, so its height is the
// wheel's width.
Json Wheel(const CarSpec& car, const char* name, float x, float z) {
  Json mesh = {{"shape", "cylinder"},
               {"radius", car.wheelRadius},
               {"height", car.wheelWidth},
               {"segments", 12},
               {"axis", "x"}};
  Json wheel = {{"name", name},
                {"position", V({x, car.wheelRadius * car.wheelScale, z})},
                {"scale", car.wheelScale},
                {"components", Json::array({Renderer(mesh, {0.1, 0.1, 0.1})})}};
  if (car.wheelChild)
    wheel["children"] =
        Json::array({{{"name", "Hub"}, {"scale", V({1, car.wheelChildScaleY, 1})}}});
  return wheel;
}

}  // namespace

std::string TestRoadPath() {
  return std::string(DASHPILE_ASSETS_DIR) + "/scenes/test_road.json";
}
// Both bodies must already be set on the car, as they are dereferenced unchecked. The turn is
// multiplied on the left, so it is about the world's up axis whatever the car's heading.
void SwingRound(game::vehicleController& car, float degrees, float spin) {
  const engine::Quat turn = engine::AngleAxis(degrees, engine::kUp);
  engine::Object& body = *car.physicsBody;
  engine::Object& suspension = *car.suspensionBody;
  const engine::Vec3 pivot = body.Position();
  body.SetRotation(turn * body.Rotation());
  // The sprung body's offset from the pivot is turned along with its rotation, which keeps the two
  // bodies in the same relative pose. At 180 degrees, a body 1 ahead of the pivot ends 1 behind
  // it.
  suspension.SetPositionAndRotation(pivot + turn * (suspension.Position() - pivot),
                                    turn * suspension.Rotation());
  // This replaces the old angular velocity, so the default spin of 0 stops any turning the car
  // had.
  car.rbody->SetAngularVelocity(engine::Vec3(0, glm::radians(spin), 0));
}

std::string CarTemplatePath() {
  return std::string(DASHPILE_ASSETS_DIR) + "/objects/car.json";
}

// The test road's own tables, so that test scenes never drift from the game's.
Json GameLayers() {
  // The file is read again on each call. A table absent from it would come back as JSON null, not
  // as an error.
  return ReadJson(TestRoadPath())["layers"];
}
Json GamePhysics() {
  return ReadJson(TestRoadPath())["physics"];
}

// Each field with a twin ending in Max starts equal to it, such as driftAngle and driftAngleMax at
// 12. A test that changes one and wants them to stay equal must set both.
Json DefaultController() {
  return {{"level", 0},
          {"drag", 0},
          {"angularDrag", 0},
          {"minVelocityZ", 20},
          {"maxVelocityZ", 30},
          {"driftAngle", 12},
          {"driftAngleMax", 12},
          {"driftTireGrip", 40},
          {"driftTireGripMax", 40},
          {"lerpTimeToForward", 0.1},
          {"lerpTimeToForwardMax", 0.1},
          {"maxRotAngle", 25},
          {"maxRotAngleMax", 25},
          {"MaxLRDragDist", 0.2},
          {"LRDragMove", 60},
          {"LRDragMoveMax", 60},
          {"LRDragSteering", 30},
          {"LRDragSteeringMax", 30},
          {"crashStopTime", 2}};
}

Json RoadObjects(const RoadSpec& road) {
  Json objects = Json::array();
  // The slab is 1 thick and centred half a unit below groundTop, so its upper face lies exactly at
  // groundTop.
  objects.push_back(
      {{"name", "Ground"},
       {"layer", "Ground"},
       {"position", V({0, road.groundTop - 0.5f, road.centerZ})},
       {"components", Json::array({{{"type", "BoxCollider"},
                                    {"size", V({2 * road.halfWidth, 1, road.length})}}})}});
  // Walls are 0.5 thick and centred 0.25 beyond the edge, so with halfWidth 8 the centre is at
  // 8.25 and the inner face at 8. They rise from groundTop to 2 above it.
  if (road.walls) {
    for (float side : {-1.0f, 1.0f}) {
      objects.push_back(
          {{"name", side < 0 ? "WallLeft" : "WallRight"},
           {"position", V({side * (road.halfWidth + 0.25f), road.groundTop + 1, road.centerZ})},
           {"components",
            Json::array({{{"type", "BoxCollider"}, {"size", V({0.5f, 2, road.length})}}})}});
    }
  }
  return objects;
}

Json CarObject(const CarSpec& car) {
  Json controller = DefaultController();
  controller["type"] = "vehicleController";
  // These are scene paths and must match the object names given below; renaming a part means
  // changing both places.
  controller["vehicleBody"] = "Car/Body";
  controller["wheelLeftFront"] = "Car/WheelLF";
  controller["wheelRightFront"] = "Car/WheelRF";
  controller["wheelLeftBack"] = "Car/WheelLB";
  controller["wheelRightBack"] = "Car/WheelRB";
  // The smaller of the tyre's 0 and the ground's friction is 0, so the tyre stays frictionless on
  // any ground.
  controller["tirePhysicsMat"] = {
      {"dynamicFriction", 0}, {"staticFriction", 0}, {"frictionCombine", "Minimum"}};
  controller["bodyPhysicsMat"] = {{"dynamicFriction", 0.05}, {"staticFriction", 0.05}};
  if (car.rider) controller["ragdollPlayer"] = "Car/Body/Rider";
  // The test's own fields go in last and win over everything above. A nested value such as
  // tirePhysicsMat is replaced whole, not merged.
  for (auto& [key, value] : car.controller.items()) controller[key] = value;

  Json body = {
      {"name", "Body"},
      {"components",
       Json::array({Renderer({{"shape", "box"}, {"size", V(car.bodySize)}}, {0.9, 0.3, 0.1})})}};
  body["position"] = V({0, car.bodyY, 0});
  if (car.rider) {
    const std::string rider = std::string(DASHPILE_ASSETS_DIR) + "/objects/rider.json";
    // The position is local to the body: half the body's height puts the rider on its top face,
    // 0.4 up by default, and 0.3 towards the back wheels.
    body["children"] = Json::array(
        {{{"include", rider}, {"name", "Rider"}, {"position", V({0, car.bodySize.y / 2, -0.3f})}}});
  }
  return {{"name", "Car"},
          {"position", V(car.position)},
          {"rotation", V({0, car.heading, 0})},
          {"components", Json::array({controller})},
          {"children", Json::array({body, Wheel(car, "WheelLF", -car.halfTrack, car.frontZ),
                                    Wheel(car, "WheelRF", car.halfTrack, car.frontZ),
                                    Wheel(car, "WheelLB", -car.halfTrack, car.backZ),
                                    Wheel(car, "WheelRB", car.halfTrack, car.backZ)})}};
}

Json Scene(const Json& objects) {
  return {{"name", "VehicleTest"},
          {"layers", GameLayers()},
          {"physics", GamePhysics()},
          {"objects", objects}};
}

void LoadScene(engine::World& world, const Json& scene, const std::string& name) {
  const fs::path path = testsupport::TempDir() / name;
  // The temporary stream is closed when this statement ends, so the loader sees the whole file. A
  // later scene with the same name overwrites it.
  std::ofstream(path) << scene.dump(1);
  world.LoadSceneFile(path.string());
}

game::vehicleController* LoadCarOnRoad(engine::World& world, const CarSpec& car,
                                       const RoadSpec& road, const std::string& name) {
  Json objects = RoadObjects(road);
  objects.push_back(CarObject(car));
  LoadScene(world, Scene(objects), name);
  return world.FindFirst<game::vehicleController>();
}

void RunFrames(engine::World& world, int frames, float dt) {
  for (int i = 0; i < frames; ++i) world.Frame(dt);
}

void RunSeconds(engine::World& world, float seconds, float dt) {
  // The small slack absorbs rounding: sixty frames of 1/60 s may add up to just under 1, and
  // without it a 61st would run. Other spans round up to whole frames, so 0.04 s takes three.
  const double end = world.GetTime().time + seconds - 1e-6;
  while (world.GetTime().time < end) world.Frame(dt);
}

// The world keeps a pointer to this finger, and the destructor uses the world, so the finger must
// be destroyed first.
Finger::Finger(engine::World& world) : world_(world) {
  world_.SetInputSource(this);
}
Finger::~Finger() {
  // This clears whatever source is set at the time, so use one finger at a time per world.
  world_.SetInputSource(nullptr);
}

void Finger::Down(engine::Vec2 at) {
  pending_.push_back([at](engine::Input& in) { in.PressPointer(at); });
}
void Finger::MoveTo(engine::Vec2 at) {
  pending_.push_back([at](engine::Input& in) { in.MovePointer(at); });
}
void Finger::Up() {
  pending_.push_back([](engine::Input& in) { in.ReleasePointer(); });
}
void Finger::Key(engine::Key key, bool down) {
  pending_.push_back([key, down](engine::Input& in) {
    if (down)
      in.PressKey(key);
    else
      in.ReleaseKey(key);
  });
}

// Everything queued since the last feed goes into one frame, in call order. Run a frame between
// Down and Up if the game should see the press held.
void Finger::Feed(long, engine::Input& input) {
  for (auto& fn : pending_) fn(input);
  pending_.clear();
}

}  // namespace vehiclescenario
