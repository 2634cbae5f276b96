// The "car" key of headless traces: the first car of the scene, or null without one.
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/vehicleController.h"

namespace game {

namespace {

nlohmann::json Point(engine::Vec3 p) {
  return {{"x", p.x}, {"y", p.y}, {"z", p.z}};
}

nlohmann::json DescribeCar(engine::World& world) {
  auto* car = world.FindFirst<vehicleController>();
  if (!car) return nullptr;
  const engine::Object& self = car->Owner();
  const engine::Vec3 p = self.Position();
  // The car object takes over the physics body's pose only at the end of FixedUpdate, so the body
  // gives the fresher heading. The car's own forward serves while physicsBody is empty.
  const engine::Object* body = car->physicsBody.Get();
  // ragdoll is the top rider's hip bone, empty on a car without riders. A hip lacking a Rigidbody
  // still reports its position, with only hipVelocity null.
  const auto* hip = car->ragdoll ? car->ragdoll->GetComponent<engine::Rigidbody>() : nullptr;
  // state is the enum's number, so reordering State changes what traces mean. riders can exceed
  // passengers, because AddBox also raises upRagdollCount.
  return {
      {"state", static_cast<int>(car->currentState)},
      {"stateTime", car->stateTime},
      {"x", p.x},
      {"y", p.y},
      {"z", p.z},
      {"heading", HeadingAngle(body ? body->Forward() : self.Forward())},
      {"zVel", car->zVel},
      {"xVel", car->xVel},
      {"tiresOnGround", car->tiresOnGround},
      {"airTime", car->airTime},
      {"roofOnGround", car->roofOnGround},
      {"level", car->level},
      {"hip", car->ragdoll ? Point(car->ragdoll->Position()) : nlohmann::json(nullptr)},
      {"hipVelocity", hip ? Point(hip->Velocity()) : nlohmann::json(nullptr)},
      {"life", car->life},
      {"isFinish", car->isFinish},
      {"rank", car->rank},
      {"riders", car->upRagdollCount},
      {"passengers", car->passengerList.size()},
      {"ragdollVelocityY", car->ragdollVelocityY},
  };
}

const engine::TraceKey carKey("car", DescribeCar);

}  // namespace

}  // namespace game
