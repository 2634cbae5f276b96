#pragma once
// The scripted drive on the game's test road that the speed benchmarks and the callgrind runs
// share: the finger goes down, swipes from side to side and lifts now and then, for as long as
// asked. Also a busy scene of bodies that each cast a ray every step, the load that traffic
// puts on the physics queries.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace drivescenario {

// An input script (engine::ScriptInput text) of `frames` frames on a 540x960 screen.
std::string SwipeScript(long frames);

// `count` dynamic boxes in rows above a floor, each casting one ray straight down in every
// fixed step (and counting what it hits). Returns the boxes.
std::vector<engine::Object*> RayCastingBodies(engine::World& world, int count);
// Hits the casting bodies saw in their last step, summed.
long RayHitsLastStep(engine::World& world);

}  // namespace drivescenario
