#pragma once
// The whole state a scene file gives a world, as one JSON value: every object (name, layer,
// active flag, local pose) and every component with each listed field, and the geometry of
// every mesh drawn. Two worlds with equal dumps hold the same scene.
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace testsupport {

nlohmann::json DumpWorld(const engine::World& world);

}  // namespace testsupport
