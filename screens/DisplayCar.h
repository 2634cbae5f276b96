#pragma once
// The look of a car template for the garage's row and the gift stage: a copy of its body (with
// the rider on it) in one of its colours, and pictures of its wheels, which on the car stand
// beside the body as parts of the physical rig.
namespace engine {
class Object;
}

namespace game {

// Copies `model`'s vehicleBody under `parent` with the pose it has on the car, paints every
// PaintPart with a mesh renderer in the model's material `colour` (none for -1, or without a
// VehicleMaterial), and hangs copies of the wheel meshes on it where the wheels stand. The copy
// keeps the active flags it was copied with. Null (and a log line) for a model without a body.
engine::Object* CopyDisplayCar(engine::Object& model, engine::Object& parent, int colour);

}  // namespace game
