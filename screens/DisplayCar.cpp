#include "screens/DisplayCar.h"

#include "course/VehicleMaterial.h"
#include "economy/PaintPart.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::Object;

namespace {

// A wheel as a picture: its meshes only, at its place beside the body.
void AddWheelPicture(const Object& wheel, Object& body) {
  Object* picture = body.GetWorld().CreateObject(wheel.Name(), &body);
  picture->SetPositionAndRotation(wheel.Position(), wheel.Rotation());
  // World scale is divided by the parent's because the picture is a child of the body: a wheel of
  // scale 1 on a body of scale 0.5 needs a local scale of 2.
  const engine::Vec3 scale = wheel.LossyScale() / body.LossyScale();
  picture->SetLocalScale(scale);
  for (auto* renderer : wheel.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    Object* part = picture;
    // A mesh on the wheel itself goes straight onto the picture. Deeper ones become direct
    // children of the picture, whatever their depth, hence the scale relative to the wheel.
    if (&renderer->Owner() != &wheel) {
      part = body.GetWorld().CreateObject(renderer->Owner().Name(), picture);
      part->SetPositionAndRotation(renderer->Owner().Position(), renderer->Owner().Rotation());
      part->SetLocalScale(renderer->Owner().LossyScale() / wheel.LossyScale());
    }
    auto* copy = part->AddComponent<engine::MeshRenderer>();
    copy->mesh = renderer->mesh;
    copy->material = renderer->material;
  }
}

}  // namespace

Object* CopyDisplayCar(Object& model, Object& parent, int colour) {
  auto* car = model.GetComponent<vehicleController>();
  Object* body = car ? car->vehicleBody.Get() : nullptr;
  // Covers a missing controller as well as an empty body reference, and leaves before anything has
  // been created.
  if (!body) {
    engine::LogLine("car model '", model.Name(), "' has no vehicleBody to show");
    return nullptr;
  }
  engine::World& world = model.GetWorld();
  // Made where the template's body stands, so the wheels find their places on it.
  Object* copy = world.Instantiate(*body, body->Position(), body->Rotation(), &model);
  for (Object* wheel : {car->wheelLeftFront.Get(), car->wheelRightFront.Get(),
                        car->wheelLeftBack.Get(), car->wheelRightBack.Get()})
    if (wheel) AddWheelPicture(*wheel, *copy);
  const auto* paints = model.GetComponent<VehicleMaterial>();
  // With three materials the colours 0 to 2 pass; otherwise the clone keeps the materials it was
  // copied with.
  if (paints && colour >= 0 && colour < static_cast<int>(paints->materials.size()))
    for (auto* part : copy->GetComponentsInChildren<PaintPart>(true))
      if (auto* renderer = part->Owner().GetComponent<engine::MeshRenderer>())
        renderer->material = paints->materials[colour];
  // `false` keeps the local pose, so the clone stands to its new parent as it stood to the model.
  copy->SetParent(&parent, false);
  return copy;
}

}  // namespace game
