#pragma once
// Small rider set-ups for tests and benchmarks: riders with rigs of a chosen number of models
// (no physics), a bare car that the rider code can report to, the rider template from the
// game's assets on a moving roof, and frame stepping with an exact frame time.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace game {
class CharacterList;
class RagdollPlayer;
class vehicleController;
}  // namespace game

namespace riderscenario {

// 1/32 s: sums of it are exact, so stateTime lands on 0.25 and 0.5 exactly.
inline constexpr float kExactFrame = 1.0f / 32.0f;

// Gives the layers the rider code looks for ("RagDoll", "Ground", "NPCCar", "Obstacle", and
// the car's) a slot each in a world that has none yet. Returns the index of `name`.
int EnsureLayer(engine::World& world, const std::string& name);
void NameGameLayers(engine::World& world);

struct Rider {
  engine::Object* object = nullptr;
  game::RagdollPlayer* player = nullptr;
  std::vector<game::CharacterList*> rigs;
};

// A rider whose rig i has modelsPerRig[i] models under one "Models" root, each with a
// CharacterInfo (isGirl on odd model numbers). Each rig has a hip bone with one child bone,
// both carrying a RagdollCollider, and no physics.
Rider BuildRider(engine::World& world, const std::vector<int>& modelsPerRig,
                 engine::Object* parent = nullptr);

// A car that builds no rig (it has no body or wheels) but takes the riders' calls.
game::vehicleController* BuildBareCar(engine::World& world);

// Runs `frames` frames of `dt` seconds.
void Step(engine::World& world, int frames, float dt = kExactFrame);

// The game's rider template file.
std::string RiderTemplatePath();
std::string PassengerTemplatePath();

// A scene with the game's layers, a kinematic roof (its object named "Roof") carrying the
// rider template at `riderLocal`, and nothing else. Written next to the test binary's temp
// files and loaded into `world`.
void LoadRiderOnRoof(engine::World& world, engine::Vec3 riderLocal = {0, 0.5f, 0});
// A scene with the game's layers and the object file at `path` as its only root.
void LoadObjectFile(engine::World& world, const std::string& path);

}  // namespace riderscenario
