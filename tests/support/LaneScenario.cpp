#include "tests/support/LaneScenario.h"

#include <algorithm>

#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

namespace lanescenario {

namespace vs = vehiclescenario;
using engine::Vec2;

namespace {

constexpr float kPointerY = 300;
constexpr float kPointerX = 270;
constexpr float kRunUpSeconds = 4;  // to the car's top speed

// Moves the finger from `from` by `pixels` over kDragSeconds, one step a frame.
float DragBy(engine::World& world, vs::Finger& finger, float from, float pixels) {
  const int frames = std::max(1, int(kDragSeconds / vs::kFrame + 0.5f));
  for (int i = 1; i <= frames; ++i) {
    finger.MoveTo(Vec2(from + pixels * float(i) / float(frames), kPointerY));
    world.Frame(vs::kFrame);
  }
  return from + pixels;
}

std::vector<float> Sample(engine::World& world, const game::vehicleController& car,
                          const std::vector<float>& times) {
  std::vector<float> xs;
  const double start = world.GetTime().time;
  for (float t : times) {
    vs::RunSeconds(world, float(start + t - world.GetTime().time));
    xs.push_back(car.physicsBody->Position().x);
  }
  return xs;
}

}  // namespace

Track DragAndHold(float startX, const Drag& drag, const std::vector<float>& times) {
  engine::World world;
  vs::Finger finger(world);
  vs::RoadSpec road;
  road.length = 3000;
  road.centerZ = 1400;
  road.walls = true;
  vs::Json objects = vs::RoadObjects(road);
  objects.push_back({{"include", vs::CarTemplatePath()}, {"position", {startX, 0, 0}}});
  vs::LoadScene(world, vs::Scene(objects), "lane.json");
  auto* car = world.FindFirst<game::vehicleController>();
  vs::RunSeconds(world, 0.3f);
  car->SetState(game::vehicleController::State::Run);
  finger.Down(Vec2(kPointerX, kPointerY));
  vs::RunSeconds(world, kRunUpSeconds);

  Track track;
  track.startX = car->physicsBody->Position().x;
  float at = DragBy(world, finger, kPointerX, drag.pixels);
  track.afterDrag = Sample(world, *car, times);
  if (drag.backPixels != 0) {
    DragBy(world, finger, at, drag.backPixels);
    track.afterBack = Sample(world, *car, times);
  }
  return track;
}

}  // namespace lanescenario
