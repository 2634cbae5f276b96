/*
 * Moves a pedestrian by a set amount each physics step until a car layer object touches it, then
 * leaves it dead. Start draws the direction and step multiplier that Walk uses later. The crash
 * flag links the two halves: Death sets it, and FixedUpdate then stops walking.
 */
#include "course/CourseNPC.h"

#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/Layers.h"
#include "vehicle/vehicleController.h"

namespace game {

namespace {

constexpr float kWalkStep = 0.01f;  // z per physics step of an EXTRA walker
constexpr float kFade = 0.1f;

bool KillsPedestrian(const engine::Object* o) {
  for (std::string_view l : {layers::Car, layers::NPCCar, layers::CarWheel, layers::CarBody})
    if (layers::IsOn(o, l)) return true;
  return false;
}

}  // namespace

void CourseNPC::Start() {
  // The walker's figure is only drawn: the walker collides with boxes of its own.
  if (auto* animator = Owner().GetComponent<engine::Animator>()) animator->poseOnlyToDraw = true;
  Init();
}

// Draws both values whatever the moveType, overwriting any already in move and randomMove; only
// EXTRA is turned to face its way.
void CourseNPC::Init() {
  engine::Random& random = GetRandom();
  const int d = random.Range(0, 2);
  move = d == 1 ? kWalkStep : -kWalkStep;
  if (moveType == MoveType::EXTRA)
    Owner().SetRotation(engine::AngleAxis(d == 1 ? 0.0f : 180.0f, engine::kUp));
  randomMove = random.Range(0.5f, 3.0f);
}

void CourseNPC::FixedUpdate() {
  if (crash) {
    // Death starts only the legacy clip, so an Animator gets its death fade here, requested again
    // each step.
    if (auto* animator = Owner().GetComponent<engine::Animator>())
      animator->CrossFade(animationDeathName, kFade);
    return;
  }
  PlayWalk();
  Walk();
}

void CourseNPC::PlayWalk() {
  if (auto* legacy = Owner().GetComponent<engine::Animation>()) legacy->CrossFade(animationName, kFade);
  if (auto* animator = Owner().GetComponent<engine::Animator>()) animator->Play(animationName);
}

// Steps are not scaled by time, so speed follows the physics rate: moveDist.z 0.02 with randomMove
// 1.5 adds 0.03 per step.
void CourseNPC::Walk() {
  engine::Vec3 p = Owner().Position();
  if (moveType == MoveType::VECTOR)
    p += moveDist * randomMove;
  else
    p.z += move;
  Owner().SetPosition(p);
}

void CourseNPC::Death() {
  // Must precede setting crash: a repeated call then keeps the first death's time, which
  // DeadBefore compares.
  if (!crash) deathTime_ = GetTime().fixedTime;
  crash = true;
  if (auto* body = Owner().GetComponent<engine::Rigidbody>()) body->SetUseGravity(true);
  if (auto* legacy = Owner().GetComponent<engine::Animation>()) legacy->Play(animationDeathName);
}

void CourseNPC::OnCollisionEnter(const engine::Collision& collision) {
  if (crash || !KillsPedestrian(collision.gameObject.Get())) return;
  Death();
}

void CourseNPC::Fields(engine::FieldList<CourseNPC>& f) {
  using C = CourseNPC;
  f.Add("moveType", &C::moveType).Add("moveDist", &C::moveDist).Add("move", &C::move);
  // With crash set through this field, deathTime_ stays -1, so DeadBefore holds for any time from
  // 0 on.
  f.Add("randomMove", &C::randomMove).Add("crash", &C::crash).Add("isGirl", &C::isGirl);
  f.Add("animationName", &C::animationName).Add("animationDeathName", &C::animationDeathName);
  f.Add("playerCar", &C::playerCar);
  f.Method("Init", &C::Init).Method("Death", &C::Death);
}

DASHPILE_COMPONENT(CourseNPC)

}  // namespace game
