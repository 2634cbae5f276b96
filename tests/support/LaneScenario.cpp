#include "tests/support/LaneScenario.h"

#include <algorithm>

#include <cmath>

#include "tests/support/VehicleScenario.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/vehicleController.h"

namespace lanescenario {

namespace vs = vehiclescenario;
using engine::Vec2;

namespace {

constexpr float kPointerY = 300;
constexpr float kPointerX = 270;
constexpr float kRunUpSeconds = 4;  // to the car's top speed

// Moves the finger from `from` by `pixels` over kDragSeconds, one step a frame, or in one
// move.
float DragBy(engine::World& world, vs::Finger& finger, float from, float pixels,
             bool oneEvent) {
  const int frames = oneEvent ? 1 : std::max(1, int(kDragSeconds / vs::kFrame + 0.5f));
  for (int i = 1; i <= frames; ++i) {
    finger.MoveTo(Vec2(from + pixels * float(i) / float(frames), kPointerY));
    world.Frame(vs::kFrame);
  }
  return from + pixels;
}

float Heading(const game::vehicleController& car) {
  return game::HeadingAngle(car.physicsBody->Forward());
}

struct Samples {
  std::vector<float> x, heading;
  float maxHeading = 0;
};

// x and heading at `times` seconds from now, and the largest |heading| on the way.
Samples Sample(engine::World& world, const game::vehicleController& car,
               const std::vector<float>& times, float maxHeading = 0) {
  Samples s;
  s.maxHeading = maxHeading;
  const double start = world.GetTime().time;
  for (float t : times) {
    while (world.GetTime().time < start + t - 1e-6) {
      world.Frame(vs::kFrame);
      s.maxHeading = std::max(s.maxHeading, std::fabs(Heading(car)));
    }
    s.x.push_back(car.physicsBody->Position().x);
    s.heading.push_back(Heading(car));
  }
  return s;
}

// The shipped car on a long walled straight, driven up to top speed at x = startX with the
// finger held at the screen's middle.
game::vehicleController* RunUp(engine::World& world, vs::Finger& finger, float startX) {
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
  return car;
}

}  // namespace

Track DragAndHold(float startX, const Drag& drag, const std::vector<float>& times) {
  engine::World world;
  vs::Finger finger(world);
  auto* car = RunUp(world, finger, startX);

  Track track;
  track.startX = car->physicsBody->Position().x;
  float at = DragBy(world, finger, kPointerX, drag.pixels, drag.oneEvent);
  const Samples first = Sample(world, *car, times, std::fabs(Heading(*car)));
  track.afterDrag = first.x;
  track.headingAfterDrag = first.heading;
  track.maxHeading = first.maxHeading;
  if (drag.backPixels != 0) {
    DragBy(world, finger, at, drag.backPixels, drag.oneEvent);
    track.afterBack = Sample(world, *car, times).x;
  }
  return track;
}

std::vector<float> KnockAndHold(const Knock& knock, const std::vector<float>& times) {
  engine::World world;
  vs::Finger finger(world);
  auto* car = RunUp(world, finger, -2);
  vs::SwingRound(*car, knock.heading, knock.spin);
  return Sample(world, *car, times).heading;
}

}  // namespace lanescenario
