/*
 * Turns its object in frame time and bobs it in fixed steps, around the local height read once at
 * start.
 */
#include "game/demo/Spinner.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace game {

void Spinner::Start() {
  baseY_ = Owner().LocalPosition().y;
}

void Spinner::Update() {
  Owner().Rotate(axis, degreesPerSecond * GetTime().deltaTime);
}

void Spinner::FixedUpdate() {
  phase_ += GetTime().deltaTime * bobPerSecond;
  engine::Vec3 p = Owner().LocalPosition();
  // Phase counts whole bobs: 0.25 is the top, 0.75 the bottom.
  p.y = baseY_ + bobHeight * static_cast<float>(std::sin(phase_ * 2 * 3.14159265358979));
  Owner().SetLocalPosition(p);
}

DASHPILE_COMPONENT(Spinner)

}  // namespace game
