#pragma once
// Marks a part of a car body that takes the car's colour: the shop, the garage and the gift
// screen paint every PaintPart with a mesh renderer in the chosen colour material.
#include "engine/core/Component.h"

namespace game {

class PaintPart : public engine::Component {};

}  // namespace game
