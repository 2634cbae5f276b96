/*
 * Moves a traffic car by overwriting its body's velocity in every physics step until a crash hands
 * the body over to physics. Init draws the velocity and hangs the sensor on the car; the sensor's
 * events flip isBreakTime, which the next step turns into a slow change of curSpeed.
 * OnCollisionEnter sets crashed, and from then on a step just waits for the body to come to rest.
 */
#include "course/NPCCar.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/Layers.h"
#include "vehicle/vehicleController.h"

namespace game {

namespace {

constexpr float kBrakeRate = 0.05f;    // of the speed factor, per step, while braking
constexpr float kRecoverRate = 0.1f;   // of the gap to full speed, per step, otherwise
constexpr float kFacingSpeed = 0.01f;  // slower than this the car keeps its heading
constexpr float kRestSpeed = 0.01f;    // a crashed car slower than this goes to sleep
constexpr float kHitPush = -3000;      // downward force of one step after a hit

}  // namespace

void NPCCar::Start() {
  Init();
}

// Each call draws new velocities and instantiates another sensor. Without a template the car still
// gets its velocity, but nothing here makes it brake.
void NPCCar::Init() {
  curSpeed = 1;
  if (auto* body = Owner().GetComponent<engine::Rigidbody>()) body->WakeUp();
  engine::Random& random = GetRandom();
  velocityZ = random.Range(minVelocityZ, maxVelocityZ);
  velocityX = random.Range(minVelocityX, maxVelocityX);
  if (!NPCCarTriggerTemplate) return;
  const engine::Object& templ = *NPCCarTriggerTemplate;
  engine::Object* sensor = GetWorld().Instantiate(templ, &Owner(), true);
  // The template's local position and scale are reapplied relative to the car, and the identity
  // rotation turns the sensor the way the car faces.
  sensor->SetLocalPosition(templ.LocalPosition());
  sensor->SetLocalRotation(engine::Identity());
  sensor->SetLocalScale(templ.LocalScale());
  sensor->SetActive(true);
}

void NPCCar::FixedUpdate() {
  auto* body = Owner().GetComponent<engine::Rigidbody>();
  if (!body) return;
  if (crashed)
    SettleWhenStill(*body);
  else
    Drive(*body);
}

void NPCCar::Drive(engine::Rigidbody& body) {
  // Both branches close a fixed share of the gap, so the factor nears 0 or 1 without passing it.
  // Braking from 1 gives 0.95, then 0.9025; recovery from 0.5 gives 0.55, then 0.595.
  curSpeed += isBreakTime ? (0 - curSpeed) * kBrakeRate : (1 - curSpeed) * kRecoverRate;
  const engine::Vec3 v(curSpeed * velocityX, 0, curSpeed * velocityZ);
  body.SetVelocity(v);
  // A velocity near zero has no usable direction to look along, so a braked car keeps its last
  // heading.
  if (glm::length(v) > kFacingSpeed) Owner().SetRotation(engine::LookRotation(v, engine::kUp));
}

void NPCCar::SettleWhenStill(engine::Rigidbody& body) {
  // Both speeds must be low: a car spinning on the spot is not yet at rest.
  if (body.Speed() < kRestSpeed && glm::length(body.AngularVelocity()) < kRestSpeed) body.Sleep();
}

void NPCCar::OnCollisionEnter(const engine::Collision& collision) {
  auto* body = Owner().GetComponent<engine::Rigidbody>();
  // Runs before the layer tests, so contact with an object on some other layer also wakes the body
  // and turns gravity on.
  if (body) {
    body->WakeUp();
    body->SetUseGravity(true);
  }
  const engine::Object* other = collision.gameObject.Get();
  const bool player = layers::IsOn(other, layers::Car) || layers::IsOn(other, layers::CarBody);
  const bool traffic = layers::IsOn(other, layers::NPCCar);
  if (!player && !traffic && !layers::IsOn(other, layers::NPC)) return;
  // A hit by the player's car is left to the car's own crash rules.
  if (!player) crashed = true;
  if (traffic)
    if (auto* sound = Owner().GetComponent<engine::AudioSource>()) sound->PlayOneShot(sound->clip);
  if (body) body->AddForce(engine::Vec3(0, kHitPush, 0), engine::ForceMode::Force);
}

void NPCCar::Fields(engine::FieldList<NPCCar>& f) {
  using C = NPCCar;
  f.Add("minVelocityZ", &C::minVelocityZ).Add("maxVelocityZ", &C::maxVelocityZ);
  f.Add("minVelocityX", &C::minVelocityX).Add("maxVelocityX", &C::maxVelocityX);
  f.Add("velocityZ", &C::velocityZ).Add("velocityX", &C::velocityX);
  f.Add("curSpeed", &C::curSpeed).Add("isBreakTime", &C::isBreakTime);
  f.Add("crashed", &C::crashed).Add("isCarPassDone", &C::isCarPassDone);
  f.Add("playerCar", &C::playerCar).Add("NPCCarTriggerTemplate", &C::NPCCarTriggerTemplate);
  f.Method("Init", &C::Init);
}

DASHPILE_COMPONENT(NPCCar)

}  // namespace game
