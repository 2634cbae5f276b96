#pragma once
// Marks an animated part of a car that keeps moving when the car stands on the gift screen's
// display: the prize car display stops every other animated part.
#include "engine/core/Component.h"

namespace game {

class Goat : public engine::Component {};

}  // namespace game
