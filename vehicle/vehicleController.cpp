#include "vehicle/vehicleController.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/DeviceServices.h"
#include "riders/CharacterList.h"
#include "riders/RagdollPlayer.h"
#include "vehicle/CarFollow.h"
#include "vehicle/DrivingMath.h"
#include "vehicle/MyWheelEffects.h"
#include "vehicle/SmoothFollow.h"
#include "vehicle/VehicleRig.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {

// Fixed values of the handling (the tuning values come from the car template).
constexpr float kDriveForce = 400;      // per unit of horsepower, times the step
constexpr float kDriveAirTime = 0.6f;   // the drive keeps pushing this long after take-off
constexpr float kGroundAirTime = 0.3f;  // grip and downforce last this long after take-off
constexpr float kSideGrip = -90;        // per unit of grip and sideways speed
constexpr float kDownforce = -5000;     // per unit of forward speed
constexpr float kExtraGravity = 2;      // times gravity, once grip and downforce are gone
constexpr float kGroundTurn = 2;        // heading degrees per unit of turn amount
constexpr float kAirTurn = 1.5f;
// Self-righting: a car not on all four wheels and nearly still this long gets a low centre
// of mass, and is set upright at the longer time (and again every 4 s).
constexpr float kUnstableLowMass = 5;
constexpr float kUnstableRight = 10;
constexpr float kUnstableAfterRight = 6;
constexpr float kStuckSpeed = 2;
constexpr float kLowMassDepth = -5;
constexpr float kRoofRayLength = 5;
constexpr int kRoofHits = 3;
// The skid sound fades in over 20 physics steps and out over 10.
constexpr float kSkidFadeIn = 0.05f;
constexpr float kSkidFadeOut = 0.1f;
constexpr float kEngineFadeOut = 0.1f;
constexpr float kCrashEffectLife = 3;

bool IsOnLayer(const Object* obj, const char* name) {
  return obj && obj->Layer() == obj->GetWorld().LayerIndex(name);
}

Object* ActivateCopy(const Object& original, Vec3 position) {
  Object* copy = original.GetWorld().Instantiate(original, position, engine::Identity());
  copy->SetActive(true);
  return copy;
}

}  // namespace

const char* vehicleController::StateName(State s) {
  switch (s) {
    case State::Ready:
      return "Ready";
    case State::Run:
      return "Run";
    case State::Crash:
      return "Crash";
    case State::Explosion:
      return "Explosion";
    case State::Dead:
      return "Dead";
  }
  return "?";
}

// ---------------------------------------------------------------- creation

bool vehicleController::RequiredReferencesSet() {
  std::string missing;
  auto need = [&](bool ok, const char* what) {
    if (!ok) missing += missing.empty() ? what : std::string(", ") + what;
  };
  need(bool(vehicleBody), "vehicleBody");
  need(bool(wheelLeftFront), "wheelLeftFront");
  need(bool(wheelRightFront), "wheelRightFront");
  need(bool(wheelLeftBack), "wheelLeftBack");
  need(bool(wheelRightBack), "wheelRightBack");
  for (const char* layer : {"Car", "CarBody", "CarWheel"})
    need(GetWorld().LayerIndex(layer) >= 0, (std::string("layer ") + layer).c_str());
  if (missing.empty()) return true;
  engine::LogLine("car '", Owner().Path(), "' is not built, missing: ", missing);
  return false;
}

void vehicleController::Awake() {
  if (!RequiredReferencesSet()) {
    SetEnabled(false);
    return;
  }
  audioSource_ = Owner().AddComponent<engine::AudioSource>();
  audioSource_->playOnAwake = false;
  VehicleRig::Build(*this);
  rigBuilt_ = true;
  if (minVelocityZ == 0 && maxVelocityZ == 0)
    engine::LogLine("car '", Owner().Path(),
                    "': minVelocityZ and maxVelocityZ are both 0; the engine sound plays at full "
                    "volume whenever the car moves");
  stateTime = 0;
  currentState = State::Ready;
  _isNewState = true;
  StartRoutine(RunStates());
}

void vehicleController::Start() {
  inputX = inputY = xVel = zVel = 0;
  GetWorld().GetSystem<engine::PhysicsWorld>().SetDefaultContactOffset(0.001f);
  mousePos = Vec3(GetInput().PointerPosition(), 0);
  Object* templ = ragdollPlayer.Get();
  auto* rider = templ ? templ->GetComponent<RagdollPlayer>() : nullptr;
  if (!rider) return;  // a car without riders: a crash then ends on its timer
  rider->ConnectWithVehicle(this);
  templ->SetActive(false);
  Object* top =
      GetWorld().Instantiate(*templ, templ->Position(), engine::Identity(), templ->Parent());
  top->SetActive(true);
  exRagdollPlayer = top;
  auto* topRider = top->GetComponent<RagdollPlayer>();
  CharacterList* rig = topRider ? topRider->selectedCharacterList.Get() : nullptr;
  ragdoll = rig ? rig->boneHip.Get() : nullptr;
}

// ---------------------------------------------------------------- each frame

void vehicleController::Update() {
  const float dt = GetTime().deltaTime;
  stateTime += dt;
  CountContacts(dt);
  if (autoCorrectRot) AutoCorrect();
}

void vehicleController::CountContacts(float dt) {
  FtiresOnGround = int(touchLF) + int(touchRF);
  BtiresOnGround = int(touchLB) + int(touchRB);
  tiresOnGround = FtiresOnGround + BtiresOnGround;
  airTime = tiresOnGround > 0 ? 0 : airTime + dt;
  unstableTime = tiresOnGround == 4 ? 0 : unstableTime + dt;
}

void vehicleController::SetCenterOfMass(Vec3 local) {
  if (rbody->CenterOfMass() != local) rbody->SetCenterOfMass(local);
}

void vehicleController::AutoCorrect() {
  Object& body = *physicsBody;
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  roofOnGround = physics.RaycastAll(body.Position(), body.Up(), kRoofRayLength).size() >= kRoofHits;
  const Vec3 lowMass(0, kLowMassDepth * Owner().LocalScale().y, 0);
  if (tiresOnGround == 0 && roofOnGround)
    SetCenterOfMass(lowMass);
  else if (tiresOnGround >= 3)
    SetCenterOfMass(defaultCOG);
  if (unstableTime > kUnstableLowMass && rbody->Speed() < kStuckSpeed) {
    SetCenterOfMass(lowMass);
    if (unstableTime > kUnstableRight) {
      TurnRig(engine::Identity());
      unstableTime = kUnstableAfterRight;
    }
  }
}

void vehicleController::LateUpdate() {
  wheels->SetPositionAndRotation(physicsBody->Position(), physicsBody->Rotation());
}

// ---------------------------------------------------------------- each physics step

void vehicleController::ApplyTuning() {
  horsepowerCurrent = BlendTuning(horsepower, horsepowerMax, level);
  driftAngleCurrent = BlendTuning(driftAngle, driftAngleMax, level);
  driftTireGripCurrent = BlendTuning(driftTireGrip, driftTireGripMax, level);
  lerpTimeToForwardCurrent = BlendTuning(lerpTimeToForward, lerpTimeToForwardMax, level);
  maxRotAngleCurrent = BlendTuning(maxRotAngle, maxRotAngleMax, level);
  LRDragMoveCurrent = BlendTuning(LRDragMove, LRDragMoveMax, level);
  LRDragSteeringCurrent = BlendTuning(LRDragSteering, LRDragSteeringMax, level);
  LRRagdollDragMoveCurrent = BlendTuning(LRRagdollDragMove, LRRagdollDragMoveMax, level);
}

bool vehicleController::PointerWentDownSinceLastStep() {
  // A frame may run no physics step, so a press is also recognised in the next step by the
  // pointer being held now and not at the last step. Without this the drag of the first step
  // would be measured from a stale position and throw the car sideways.
  const engine::Input& in = GetInput();
  return in.PointerWentDown() || (in.PointerHeld() && !heldAtLastStep_);
}

float vehicleController::SampleDrag() {
  const engine::Input& in = GetInput();
  if (PointerWentDownSinceLastStep()) mousePos = Vec3(in.PointerPosition(), 0);
  if (currentState == State::Dead) return 0;
  return DragSample(in.PointerPosition().x, mousePos.x, in.ScreenWidth(), MaxLRDragDist);
}

void vehicleController::FixedUpdate() {
  const float step = GetTime().deltaTime;
  ApplyTuning();
  const float drag = SampleDrag();
  const bool held = GetInput().PointerHeld();
  switch (currentState) {
    case State::Run:
      DriveStep(step, drag, held);
      break;
    case State::Crash:
      if (ragdoll)
        ChangeRagdollVelocityX(ragdoll.Get(), held ? drag * LRRagdollDragMoveCurrent : 0);
      FadeSounds();
      break;
    default:
      FadeSounds();
      break;
  }
  FollowPhysicsBody();
  heldAtLastStep_ = held;
}

void vehicleController::DriveStep(float step, float drag, bool held) {
  Object& body = *physicsBody;
  inputY = GetInput().KeyHeld(engine::Key::Space) ? 0 : 1;
  const Vec3 forward = body.Forward();
  const float heading = HeadingAngle(forward);
  const Vec3 local = body.InverseTransformDirection(rbody->Velocity());
  xVel = local.x;
  zVel = local.z;
  inputX = drag;
  mousePos = Vec3(GetInput().PointerPosition(), 0);

  const bool driveReaches = FtiresOnGround > 0 || airTime < kDriveAirTime;
  if (inputY > 0 && driveReaches && (held || tiresOnGround == 0))
    rbody->AddForce(forward * inputY * horsepowerCurrent * kDriveForce * step);

  UpdateSkid(heading);
  const float grip = std::fabs(heading) > driftAngleCurrent ? driftTireGripCurrent : tireGrip;
  ApplyGroundAndAirForces(step, grip, held);
  UpdateEngineSound();
  Steer(step, drag, heading, held);
  ClampToWalls();
  currentVelocityZ = rbody->Velocity().z;
}

void vehicleController::UpdateSkid(float heading) {
  if (std::fabs(heading) > driftAngleCurrent)
    PlaySkid();
  else
    StopSkid();
  if (skidSound) skidSound->volume = skidSoundVol * skidVolume;
}

void vehicleController::ApplyGroundAndAirForces(float step, float grip, bool held) {
  const Object& body = *physicsBody;
  if (tiresOnGround > 0 || airTime < kGroundAirTime) {
    if (!held) rbody->AddForce(body.Right() * (kSideGrip * grip * xVel) * step);
    rbody->AddForce(body.Up() * (kDownforce * std::fabs(zVel)) * step);
  } else if (airTime > kGroundAirTime) {
    const Vec3 gravity = GetWorld().GetSystem<engine::PhysicsWorld>().Gravity();
    rbody->AddForce(kExtraGravity * rbody->mass * gravity);
  }
}

void vehicleController::UpdateEngineSound() {
  const float reference = BlendTuning(minVelocityZ, maxVelocityZ, level);
  const float speed = rbody->Speed();
  // A template without a reference speed plays at full volume while moving (the limit of the
  // ratio), rather than dividing by zero.
  AccelSoundVol = reference > 0 ? std::min(speed / reference, 1.0f) : (speed > 0 ? 1.0f : 0.0f);
  if (!accelSound) return;
  accelSound->volume = AccelSoundVol * accelVolume;
  accelSound->pitch = 1 + AccelSoundVol;
}

void vehicleController::Steer(float step, float drag, float heading, bool held) {
  Object& body = *physicsBody;
  if (!held) {
    const float c = engine::Clamp01(lerpTimeToForwardCurrent);
    const Vec3 f = body.Forward();
    TurnRig(engine::LookRotation(f + (engine::kForward - f) * c, engine::kUp));
    return;
  }
  if (MayTurn(inputX, heading, maxRotAngleCurrent)) {
    const float turn = TurnAmount(inputX, step, LRDragSteeringCurrent, zVel);
    Vec3 spin = rbody->AngularVelocity();
    spin.y = 0;
    rbody->SetAngularVelocity(spin);
    const float degrees = (airTime <= 0 ? kGroundTurn : kAirTurn) * turn;
    TurnRig(body.Rotation() * engine::AngleAxis(degrees, engine::kUp));
  }
  rbody->AddForce(body.Right() * drag * LRDragMoveCurrent);
}

void vehicleController::TurnRig(engine::Quat rotation) {
  Object& body = *physicsBody;
  const engine::Quat turn = rotation * glm::inverse(body.Rotation());
  body.SetRotation(rotation);
  // The sprung body turns along, about the physics body, keeping its small tilt against it:
  // left to the springs it would lag the turn and then throw the car past it.
  Object& suspension = *suspensionBody;
  const Vec3 pivot = body.Position();
  suspension.SetPositionAndRotation(pivot + turn * (suspension.Position() - pivot),
                                    turn * suspension.Rotation());
}

void vehicleController::ClampToWalls() {
  Object& body = *physicsBody;
  Vec3 p = body.Position();
  const float x = engine::Clamp(p.x, minWallX, maxWallX);
  if (x == p.x) return;
  p.x = x;
  body.SetPosition(p);
}

void vehicleController::FadeSounds() {
  AccelSoundVol = std::max(AccelSoundVol - kEngineFadeOut, 0.0f);
  if (accelSound) {
    accelSound->volume = AccelSoundVol * accelVolume;
    accelSound->pitch = 1 + AccelSoundVol;
  }
  if (skidSound) skidSound->volume = skidSoundVol;
}

void vehicleController::FollowPhysicsBody() {
  Owner().SetPositionAndRotation(physicsBody->Position(), physicsBody->Rotation());
}

void vehicleController::Pause() {
  if (skidSound) skidSound->volume = 0;
  if (accelSound) accelSound->volume = 0;
}

// ---------------------------------------------------------------- tyre effects

void vehicleController::PlaySkid() {
  skidSoundVol = std::min(skidSoundVol + kSkidFadeIn, 1.0f);
  if (skidSmokeEffect && skidSmokeEffect->IsStopped()) skidSmokeEffect->Play();
}

void vehicleController::StopSkid() {
  skidSoundVol = std::max(skidSoundVol - kSkidFadeOut, 0.0f);
  if (skidSmokeEffect && skidSmokeEffect->IsPlaying()) skidSmokeEffect->Stop();
}

// ---------------------------------------------------------------- states

void vehicleController::SetState(State newState) {
  stateTime = 0;
  currentState = newState;
  _isNewState = true;
}

engine::Routine vehicleController::RunStates() {
  using StateRoutine = engine::Routine (vehicleController::*)();
  static const std::map<std::string, StateRoutine> routines = {
      {"OnReady", &vehicleController::OnReady},
      {"OnRun", &vehicleController::OnRun},
      {"OnCrash", &vehicleController::OnCrash},
      {"OnDead", &vehicleController::OnDead},
  };
  while (true) {
    _isNewState = false;
    auto it = routines.find(std::string("On") + StateName(currentState));
    if (it == routines.end()) {
      // A state without a routine (Explosion) just holds until the next change.
      co_await engine::NextFrame{};
      continue;
    }
    co_await StartRoutine((this->*(it->second))());
  }
}

engine::Routine vehicleController::WaitForNewState() {
  while (!_isNewState) co_await engine::NextFrame{};
}

engine::Routine vehicleController::OnReady() {
  return WaitForNewState();
}

engine::Routine vehicleController::OnRun() {
  return WaitForNewState();
}

engine::Routine vehicleController::OnCrash() {
  PlayDeadSound();
  engine::Vibrate(GetWorld());
  co_await engine::NextFrame{};
  while (!_isNewState) {
    if (skidSound) skidSound->volume = 0;
    skidVolume = 0;
    co_await engine::NextFrame{};
  }
}

engine::Routine vehicleController::OnDead() {
  PlayDeadSound();
  while (!_isNewState) {
    StopSkid();
    co_await engine::NextFrame{};
  }
}

// ---------------------------------------------------------------- contacts

void vehicleController::OnColl(const engine::Collision& collision) {
  const Object* other = collision.gameObject.Get();
  if (!IsOnLayer(other, "Obstacle") && !IsOnLayer(other, "EndLine")) return;
  if (currentState == State::Crash || currentState == State::Dead) return;
  Crash(collision, IsOnLayer(other, "EndLine"));
}

void vehicleController::Crash(const engine::Collision& collision, bool die) {
  if (audioSource_) audioSource_->PlayOneShot(crashSound);
  if (crashEffect && !collision.contacts.empty()) {
    Object* effect = ActivateCopy(*crashEffect, collision.contacts.front().point);
    GetWorld().Destroy(effect, kCrashEffectLife);
  }
  life = die ? 0 : life - 1;
  if (life <= 0) SetState(State::Crash);
  auto* top = exRagdollPlayer ? exRagdollPlayer->GetComponent<RagdollPlayer>() : nullptr;
  if (top && top->selectedCharacterList) top->selectedCharacterList->RemoveBoxes();
}

void vehicleController::Bounce(const engine::Collision& collision) {
  if (!IsOnLayer(collision.gameObject.Get(), "Obstacle")) return;
  auto* hip = ragdoll ? ragdoll->GetComponent<engine::Rigidbody>() : nullptr;
  if (!hip || hip->Velocity().y >= 0) return;
  engine::Vibrate(GetWorld());
  ChangeRagdollVelocityY(ragdoll.Get(), ragdollVelocityY);
  ragdollVelocityY *= ragdollBounceDamping;
  if (audioSource_) audioSource_->PlayOneShot(bounceSound);
  PlayDeadSound();
}

void vehicleController::OnRagdollColl(const engine::Collision&) {
  if (audioSource_) audioSource_->PlayOneShot(ragdolCrashSound);
}

void vehicleController::HandleTrigger(engine::Collider&) {
  // Pickups (gold, boosts, passengers) are road items that the course places; until the road
  // has them nothing entering the car's triggers is taken.
}

void vehicleController::PlayDeadSound() {
  const auto& clips = isGirl ? npcGirlDeadClips : npcDeadClips;
  if (audioSource_ && !clips.empty()) audioSource_->PlayOneShot(clips.front());
}

// ---------------------------------------------------------------- rider pushes

namespace {
template <class Fn>
void ForEachBody(Object* root, Fn&& fn) {
  if (!root) return;
  for (auto* rb : root->GetComponentsInChildren<engine::Rigidbody>()) fn(*rb);
}
}  // namespace

void vehicleController::ChangeRagdollVelocityX(Object* root, float x) {
  ForEachBody(root, [&](engine::Rigidbody& rb) {
    Vec3 v = rb.Velocity();
    v.x = engine::Clamp(v.x + x, -ragdollMaxVelocityX, ragdollMaxVelocityX);
    rb.SetVelocity(v);
    Vec3 w = rb.AngularVelocity();
    w.z -= ragdollAngular * x;
    rb.SetAngularVelocity(w);
  });
}

void vehicleController::ChangeRagdollVelocityXZero(Object* root) {
  ForEachBody(root, [](engine::Rigidbody& rb) {
    Vec3 v = rb.Velocity();
    v.x = 0;
    rb.SetVelocity(v);
  });
}

void vehicleController::ChangeRagdollVelocityY(Object* root, float y) {
  ForEachBody(root, [&](engine::Rigidbody& rb) {
    Vec3 v = rb.Velocity();
    v.y = std::min(y, ragdollMaxVelocityY);
    rb.SetVelocity(v);
  });
}

Vec3 vehicleController::RiderPosition() const {
  return ragdoll ? ragdoll->Position() : Owner().Position();
}

// ---------------------------------------------------------------- field list

void vehicleController::Fields(engine::FieldList<vehicleController>& f) {
  using C = vehicleController;
  f.Add("horsepower", &C::horsepower).Add("horsepowerMax", &C::horsepowerMax);
  f.Add("horsepowerCurrent", &C::horsepowerCurrent);
  f.Add("driftAngle", &C::driftAngle).Add("driftAngleMax", &C::driftAngleMax);
  f.Add("driftAngleCurrent", &C::driftAngleCurrent);
  f.Add("driftTireGrip", &C::driftTireGrip).Add("driftTireGripMax", &C::driftTireGripMax);
  f.Add("driftTireGripCurrent", &C::driftTireGripCurrent);
  f.Add("lerpTimeToForward", &C::lerpTimeToForward);
  f.Add("lerpTimeToForwardMax", &C::lerpTimeToForwardMax);
  f.Add("lerpTimeToForwardCurrent", &C::lerpTimeToForwardCurrent);
  f.Add("maxRotAngle", &C::maxRotAngle).Add("maxRotAngleMax", &C::maxRotAngleMax);
  f.Add("maxRotAngleCurrent", &C::maxRotAngleCurrent);
  f.Add("LRDragMove", &C::LRDragMove).Add("LRDragMoveMax", &C::LRDragMoveMax);
  f.Add("LRDragMoveCurrent", &C::LRDragMoveCurrent);
  f.Add("LRDragSteering", &C::LRDragSteering).Add("LRDragSteeringMax", &C::LRDragSteeringMax);
  f.Add("LRDragSteeringCurrent", &C::LRDragSteeringCurrent);
  f.Add("LRRagdollDragMove", &C::LRRagdollDragMove);
  f.Add("LRRagdollDragMoveMax", &C::LRRagdollDragMoveMax);
  f.Add("LRRagdollDragMoveCurrent", &C::LRRagdollDragMoveCurrent);

  f.Add("level", &C::level).Add("tireGrip", &C::tireGrip);
  f.Add("minVelocityZ", &C::minVelocityZ).Add("maxVelocityZ", &C::maxVelocityZ);
  f.Add("MaxLRDragDist", &C::MaxLRDragDist).Add("autoCorrectRot", &C::autoCorrectRot);
  f.Add("drag", &C::drag).Add("angularDrag", &C::angularDrag);
  f.Add("minWallX", &C::minWallX).Add("maxWallX", &C::maxWallX);
  f.Add("wheelHangDistance", &C::wheelHangDistance);
  f.Add("suspensionLengths", &C::suspensionLengths);
  f.Add("suspensionTension", &C::suspensionTension);

  f.Add("ragdollPlayer", &C::ragdollPlayer).Add("exRagdollPlayer", &C::exRagdollPlayer);
  f.Add("ragdoll", &C::ragdoll).Add("passengerList", &C::passengerList);
  f.Add("upRagdollCount", &C::upRagdollCount).Add("upRagdollDist", &C::upRagdollDist);
  f.Add("ragdollVelocityY", &C::ragdollVelocityY);
  f.Add("ragdollVelocityYAdd", &C::ragdollVelocityYAdd);
  f.Add("ragdollVelocityYLevelUp", &C::ragdollVelocityYLevelUp);
  f.Add("ragdollPow", &C::ragdollPow).Add("ragdollPowAdd", &C::ragdollPowAdd);
  f.Add("ragdollPowLevelUp", &C::ragdollPowLevelUp);
  f.Add("ragdollMaxVelocityX", &C::ragdollMaxVelocityX);
  f.Add("ragdollMaxVelocityY", &C::ragdollMaxVelocityY);
  f.Add("ragdollAngular", &C::ragdollAngular);
  f.Add("ragdollBounceDamping", &C::ragdollBounceDamping);
  f.Add("addPassengerScore", &C::addPassengerScore);
  f.Add("addPassengerSpeedUp", &C::addPassengerSpeedUp);
  f.Add("isGirl", &C::isGirl);

  f.Add("currentState", &C::currentState).Add("_isNewState", &C::_isNewState);
  f.Add("stateTime", &C::stateTime).Add("isFinish", &C::isFinish).Add("life", &C::life);
  f.Add("crashStopTime", &C::crashStopTime).Add("rank", &C::rank).Add("rankStar", &C::rankStar);

  f.Add("inputX", &C::inputX).Add("inputY", &C::inputY);
  f.Add("xVel", &C::xVel).Add("zVel", &C::zVel).Add("currentVelocityZ", &C::currentVelocityZ);
  f.Add("touchLB", &C::touchLB).Add("touchLF", &C::touchLF);
  f.Add("touchRB", &C::touchRB).Add("touchRF", &C::touchRF);
  f.Add("tiresOnGround", &C::tiresOnGround).Add("FtiresOnGround", &C::FtiresOnGround);
  f.Add("BtiresOnGround", &C::BtiresOnGround);
  f.Add("airTime", &C::airTime).Add("unstableTime", &C::unstableTime);
  f.Add("roofOnGround", &C::roofOnGround).Add("defaultCOG", &C::defaultCOG);
  f.Add("mousePos", &C::mousePos);
  f.Add("skidSoundVol", &C::skidSoundVol).Add("AccelSoundVol", &C::AccelSoundVol);
  f.Add("skidVolume", &C::skidVolume).Add("accelVolume", &C::accelVolume);
  f.Add("forwardPassNPCCar", &C::forwardPassNPCCar).Add("backPassNPCCar", &C::backPassNPCCar);

  f.Add("physicsBody", &C::physicsBody).Add("suspensionBody", &C::suspensionBody);
  f.Add("wheels", &C::wheels).Add("rbody", &C::rbody).Add("jbody", &C::jbody);
  f.Add("colLB", &C::colLB).Add("colLF", &C::colLF).Add("colRB", &C::colRB);
  f.Add("colRF", &C::colRF).Add("turnLF", &C::turnLF).Add("turnRF", &C::turnRF);
  f.Add("forwardDist", &C::forwardDist).Add("behindDist", &C::behindDist);
  f.Add("carFollow", &C::carFollow).Add("smoothFollow", &C::smoothFollow);

  f.Add("vehicleBody", &C::vehicleBody);
  f.Add("wheelLeftFront", &C::wheelLeftFront).Add("wheelRightFront", &C::wheelRightFront);
  f.Add("wheelLeftBack", &C::wheelLeftBack).Add("wheelRightBack", &C::wheelRightBack);
  f.Add("tirePhysicsMat", &C::tirePhysicsMat).Add("bodyPhysicsMat", &C::bodyPhysicsMat);
  f.Add("wheelEffect", &C::wheelEffect).Add("skidTemplate", &C::skidTemplate);
  f.Add("skidSound", &C::skidSound).Add("accelSound", &C::accelSound);
  f.Add("skidSmokeEffect", &C::skidSmokeEffect);
  f.Add("passCoinParticle", &C::passCoinParticle).Add("passScoreUp", &C::passScoreUp);
  f.Add("speedUpEffect", &C::speedUpEffect).Add("speedUpFire", &C::speedUpFire);
  f.Add("crashEffect", &C::crashEffect);
  f.Add("crashSound", &C::crashSound).Add("ragdolCrashSound", &C::ragdolCrashSound);
  f.Add("speedUpSound", &C::speedUpSound).Add("coinSound", &C::coinSound);
  f.Add("npcDeadSound", &C::npcDeadSound).Add("bounceSound", &C::bounceSound);
  f.Add("npcDeadClips", &C::npcDeadClips).Add("npcGirlDeadClips", &C::npcGirlDeadClips);

  f.Method("Pause", &C::Pause).Method("PlaySkid", &C::PlaySkid).Method("StopSkid", &C::StopSkid);
  f.Method("PlayDeadSound", &C::PlayDeadSound);
}

DASHPILE_COMPONENT(vehicleController)

}  // namespace game
