#pragma once
// Builds the car's physical rig from its look: the physics body with the four wheel spheres,
// the sprung suspension body that carries the visible body, and the wheels container. The
// three sit at the scene root, not under the car, so that the car object can follow them.
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game {

class vehicleController;

class VehicleRig {
 public:
  // Runs the whole set-up on `car`, whose scene references must all be set.
  static void Build(vehicleController& car);

  // Radius of a wheel's contact sphere: half the z size of the wheel's mesh, scaled by the
  // world y scale of its first child when it has children, else by its own.
  static float WheelRadius(const engine::Object& wheel);
  // The centre of the wheel's mesh bounds, as a plain offset from the wheel's position.
  static engine::Vec3 WheelMeshCenter(const engine::Object& wheel);
  // The rendered bounds of the visible body (world space), without the riders on it.
  static engine::Bounds BodyBounds(const vehicleController& car);

 private:
  static void BuildPhysicsBody(vehicleController& car);
  static void BuildWheel(vehicleController& car, int slot);
  static void BuildSuspension(vehicleController& car);
  static void AddSuspensionJoint(vehicleController& car);
  static void AddBodyBoxes(vehicleController& car);
};

}  // namespace game
