#include "vehicle/vehicleController.h"

#include <cmath>
#include <map>
#include <string>

#include "course/CourseNPC.h"
#include "course/CourseObject.h"
#include "course/ItemObject.h"
#include "course/NPCCar.h"
#include "economy/LevelUpManager.h"
#include "economy/Shop.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/DeviceServices.h"
#include "game/Layers.h"
#include "game/StateRunner.h"
#include "riders/CharacterList.h"
#include "riders/Passenger.h"
#include "riders/RagdollCollider.h"
#include "riders/RagdollPlayer.h"
#include "stage/StageManager.h"
#include "vehicle/CarEvents.h"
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
// The car's own boxes lie within this of its body's centre, under anything stacked above.
constexpr float kRoofRayOwnReach = 1;
// The skid sound fades in over 20 physics steps and out over 10.
constexpr float kSkidFadeIn = 0.05f;
constexpr float kSkidFadeOut = 0.1f;
constexpr float kEngineFadeOut = 0.1f;
constexpr float kCrashEffectLife = 3;
// Crash: the top rider has come to rest once its forward speed is below this; the passengers
// fly off sideways up to 9 units/s and forward by 2.5 to 5 times the fling factor.
constexpr float kRestSpeed = 0.333f;
constexpr float kFlingSideways = 9;
constexpr float kFlingPowMin = 2.5f;
constexpr float kFlingPowMax = 5;
// What stunts of the flung rider pay: a bounce off traffic 3 coins and 3 points, a hard hit 1
// and 2.
constexpr int kBounceCoins = 3;
constexpr int kBounceScore = 3;
constexpr int kHardHitScore = 2;
// Pickups: a boost multiplies the speed, effects stand above the car and fade after 3 s, the
// exhaust fire after 1 s.
constexpr float kItemBoost = 1.2f;
constexpr float kEffectHeight = 2.5f;
constexpr float kEffectLife = 3;
constexpr float kFireLife = 1;

// Whether the ray up from the body meets kRoofHits colliders within kRoofRayLength. The hits
// of its first part are hits of the whole ray, so when the car's own boxes already make the
// count the riders stacked above are not walked.
bool RoofRayHits(engine::PhysicsWorld& physics, Vec3 from, Vec3 up) {
  for (float length : {kRoofRayOwnReach, kRoofRayLength})
    if (physics.RaycastAll(from, up, length).size() >= kRoofHits) return true;
  return false;
}

// Leaves the joint in place but with no strength, so that it gives way in the physics step instead
// of being removed here.
void LetGo(engine::Joint& joint) {
  joint.SetBreakForce(0);
  joint.SetBreakTorque(0);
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
  // Reached by a value outside the enum, such as one cast from an integer.
  return "?";
}

// ---------------------------------------------------------------- creation

bool vehicleController::RequiredReferencesSet() {
  // Gathers all the missing names before logging, so that one line shows everything to be set, for
  // example "wheelLeftBack, wheelRightBack".
  std::string missing;
  auto need = [&](bool ok, const char* what) {
    if (!ok) missing += missing.empty() ? what : std::string(", ") + what;
  };
  need(bool(vehicleBody), "vehicleBody");
  need(bool(wheelLeftFront), "wheelLeftFront");
  need(bool(wheelRightFront), "wheelRightFront");
  need(bool(wheelLeftBack), "wheelLeftBack");
  need(bool(wheelRightBack), "wheelRightBack");
  // The rig builder would quietly use layer 0 for a layer it cannot find, so missing layers stop
  // the build here.
  for (std::string_view layer : {layers::Car, layers::CarBody, layers::CarWheel})
    need(layers::Index(GetWorld(), layer) >= 0, ("layer " + std::string(layer)).c_str());
  if (missing.empty()) return true;
  engine::LogLine("car '", Owner().Path(), "' is not built, missing: ", missing);
  return false;
}

void vehicleController::Awake() {
  if (!RequiredReferencesSet()) {
    // Without a rig, physicsBody, rbody and wheels are null, and the update methods use them
    // unchecked. The component is therefore switched off, and neither the rig nor the state
    // routine is started.
    SetEnabled(false);
    return;
  }
  shop = GetWorld().FindFirst<Shop>();
  stageManager = GetWorld().FindFirst<StageManager>();
  audioSource_ = Owner().AddComponent<engine::AudioSource>();
  audioSource_->playOnAwake = false;
  VehicleRig::Build(*this);
  rigBuilt_ = true;
  if (minVelocityZ == 0 && maxVelocityZ == 0)
    engine::LogLine("car '", Owner().Path(),
                    "': minVelocityZ and maxVelocityZ are both 0; the engine sound plays at full "
                    "volume whenever the car moves");
  // The state fields are written before the routine starts, so that it finds Ready as a new state
  // with its clock at zero.
  stateTime = 0;
  currentState = State::Ready;
  _isNewState = true;
  StartRoutine(RunStates());
}

void vehicleController::Start() {
  // A car placed by the scene file may have been created before the shop and the stage.
  if (!shop) shop = GetWorld().FindFirst<Shop>();
  if (!stageManager) stageManager = GetWorld().FindFirst<StageManager>();
  inputX = inputY = xVel = zVel = 0;
  // This is a setting of the whole physics world, not of this car alone.
  GetWorld().GetSystem<engine::PhysicsWorld>().SetDefaultContactOffset(0.001f);
  // Gives the first drag a starting point, so that it is not measured from the screen's origin.
  mousePos = Vec3(GetInput().PointerPosition(), 0);
  Object* templ = ragdollPlayer.Get();
  auto* rider = templ ? templ->GetComponent<RagdollPlayer>() : nullptr;
  if (!rider) return;  // a car without riders: a crash then ends on its timer
  // The template is linked to the car before the first copy is made; the copies made here and
  // later are not linked one by one.
  rider->ConnectWithVehicle(this);
  // The template itself stays switched off and serves as the pattern for each rider. Its copies
  // are therefore switched on explicitly, here as in AddPassenger and PlaceTopRider.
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
  // OnCrash compares this clock with crashStopTime to end the crash of a car without a rider.
  stateTime += dt;
  // Must come before AutoCorrect, which decides by this frame's tyre count and unstable time.
  CountContacts(dt);
  if (autoCorrectRot) AutoCorrect();
}

// Derives the tyre counts and two clocks from the touch flags. One tyre on the ground is enough to
// reset airTime, but unstableTime needs all four: a car standing on three tyres for 6 seconds has
// an airTime of 0 and an unstableTime of 6.
void vehicleController::CountContacts(float dt) {
  FtiresOnGround = int(touchLF) + int(touchRF);
  BtiresOnGround = int(touchLB) + int(touchRB);
  tiresOnGround = FtiresOnGround + BtiresOnGround;
  airTime = tiresOnGround > 0 ? 0 : airTime + dt;
  unstableTime = tiresOnGround == 4 ? 0 : unstableTime + dt;
}

void vehicleController::SetCenterOfMass(Vec3 local) {
  // AutoCorrect asks for the same centre frame after frame; the comparison keeps the body from
  // being changed when nothing differs.
  if (rbody->CenterOfMass() != local) rbody->SetCenterOfMass(local);
}

void vehicleController::AutoCorrect() {
  Object& body = *physicsBody;
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  roofOnGround = RoofRayHits(physics, body.Position(), body.Up());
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
  // The wheels container is not a child of the physics body, so its pose is copied here, late in
  // the frame.
  wheels->SetPositionAndRotation(physicsBody->Position(), physicsBody->Rotation());
}

// ---------------------------------------------------------------- each physics step

void vehicleController::ApplyTuning() {
  // Blended anew in each step because `level` rises with every rider and box taken during the run;
  // a change in PayForRider thus reaches the handling at the next step.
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

// Measures the pointer's way from mousePos. While driving, DriveStep moves mousePos up in each
// step, so the drag is the movement since the last step. In a crash nothing moves it except a new
// press, so the drag is the whole distance from there and keeps pushing while the finger rests
// off-centre.
float vehicleController::SampleDrag() {
  const engine::Input& in = GetInput();
  // Done before the Dead check, so that the starting point stays current for the time after a
  // revival.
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
      // The push adds to the sideways speed in every step. A released pointer pushes with 0, which
      // leaves the speed alone but still holds it within the limit.
      if (ragdoll)
        ChangeRagdollVelocityX(ragdoll.Get(), held ? drag * LRRagdollDragMoveCurrent : 0);
      FadeSounds();
      break;
    default:
      FadeSounds();
      break;
  }
  // After the drive step, so that the car object takes the pose already turned and held between
  // the walls.
  FollowPhysicsBody();
  // Stored last: SampleDrag above still needs the value of the previous step to recognise a new
  // press.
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
  const engine::Input& in = GetInput();
  const engine::Vec2 pointer = in.PointerPosition();
  mousePos = Vec3(DragOrigin(pointer.x, mousePos.x, in.ScreenWidth(), MaxLRDragDist), pointer.y,
                  0);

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
  // The fade level is scaled by the mix volume: after 10 skidding steps from silence it is 0.5,
  // which at a skidVolume of 0.6 plays at 0.3.
  if (skidSound) skidSound->volume = skidSoundVol * skidVolume;
}

// Keeps the car on the road near the ground and brings it down faster after that. Forces act along
// the body's own axes, so they tilt and turn with it.
void vehicleController::ApplyGroundAndAirForces(float step, float grip, bool held) {
  const Object& body = *physicsBody;
  if (tiresOnGround > 0 || airTime < kGroundAirTime) {
    // The constant is negative, so the force works against the slide: a sideways speed of 2 with
    // grip 1 and a step of 0.02 gives -3.6. It is left out while the pointer is held, so that the
    // grip does not fight the side push in Steer.
    if (!held) rbody->AddForce(body.Right() * (kSideGrip * grip * xVel) * step);
    // The absolute value makes reversing press the car down as well; a standing car gets no
    // downforce.
    rbody->AddForce(body.Up() * (kDownforce * std::fabs(zVel)) * step);
  } else if (airTime > kGroundAirTime) {
    const Vec3 gravity = GetWorld().GetSystem<engine::PhysicsWorld>().Gravity();
    // Multiplied by the mass, so the added fall acceleration is twice gravity however heavy the
    // body is.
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

void vehicleController::SwingToRoad() {
  const float c = engine::Clamp01(lerpTimeToForwardCurrent);
  const Vec3 f = physicsBody->Forward();
  TurnRig(engine::LookRotation(f + (engine::kForward - f) * c, engine::kUp));
}

void vehicleController::Steer(float step, float drag, float heading, bool held) {
  Object& body = *physicsBody;
  if (!held) {
    SwingToRoad();
    return;
  }
  float turn = 0;
  if (MayTurn(inputX, heading, maxRotAngleCurrent)) {
    turn = TurnAmount(inputX, step, LRDragSteeringCurrent, zVel);
    Vec3 spin = rbody->AngularVelocity();
    spin.y = 0;
    rbody->SetAngularVelocity(spin);
    const float degrees = (airTime <= 0 ? kGroundTurn : kAirTurn) * turn;
    TurnRig(body.Rotation() * engine::AngleAxis(degrees, engine::kUp));
  }
  // A held finger that does not steer this step lets the heading swing back to the road as a
  // lifted one does: else a knock, or the yaw a sudden drag leaves, would stay for as long as
  // the finger is down, and the car would creep across the lanes or stand against a wall.
  if (turn == 0 && tiresOnGround > 0) SwingToRoad();
  rbody->AddForce(body.Right() * drag * LRDragMoveCurrent);
}

void vehicleController::TurnRig(engine::Quat rotation) {
  Object& body = *physicsBody;
  // The parameter is the new world rotation, not a change to it. The difference from the old one
  // must be worked out before SetRotation overwrites it; the suspension body is then turned by
  // that same difference.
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
  // Inside the walls the position is not written, so the physics keeps its own. With walls at -5
  // and 5, an x of 5.3 is put back to 5; only the position changes, not the velocity.
  if (x == p.x) return;
  p.x = x;
  body.SetPosition(p);
}

void vehicleController::FadeSounds() {
  // Falls by 0.1 per physics step, so a full engine sound is gone after 10 steps, and the pitch
  // sinks to 1 with it.
  AccelSoundVol = std::max(AccelSoundVol - kEngineFadeOut, 0.0f);
  if (accelSound) {
    accelSound->volume = AccelSoundVol * accelVolume;
    accelSound->pitch = 1 + AccelSoundVol;
  }
  if (skidSound) skidSound->volume = skidSoundVol;
}

void vehicleController::FollowPhysicsBody() {
  // The car object does not move by itself; the camera, the effects and UpdateRank read its pose,
  // so it has to be brought to the physics body.
  Owner().SetPositionAndRotation(physicsBody->Position(), physicsBody->Rotation());
}

void vehicleController::Pause() {
  // Mutes the two sources but keeps the fade levels, so the next driving step restores the right
  // volumes without a new fade.
  if (skidSound) skidSound->volume = 0;
  if (accelSound) accelSound->volume = 0;
}

// ---------------------------------------------------------------- tyre effects

void vehicleController::PlaySkid() {
  skidSoundVol = std::min(skidSoundVol + kSkidFadeIn, 1.0f);
  // Called in each skidding step; the check keeps smoke that is already playing from being started
  // again.
  if (skidSmokeEffect && skidSmokeEffect->IsStopped()) skidSmokeEffect->Play();
}

void vehicleController::StopSkid() {
  skidSoundVol = std::max(skidSoundVol - kSkidFadeOut, 0.0f);
  if (skidSmokeEffect && skidSmokeEffect->IsPlaying()) skidSmokeEffect->Stop();
}

// ---------------------------------------------------------------- states

void vehicleController::SetState(State newState) {
  StateRunner<vehicleController>::SetState(*this, newState);
}

using Runner = StateRunner<vehicleController>;

// Explosion is declared but has no routine: it holds until the next state.
const Runner::NamedState vehicleController::kStateRoutines[] = {
    {"OnReady", &vehicleController::OnReady},
    {"OnRun", &vehicleController::OnRun},
    {"OnCrash", &vehicleController::OnCrash},
    {"OnDead", &vehicleController::OnDead},
};

engine::Routine vehicleController::RunStates() {
  return Runner::Run(*this, kStateRoutines);
}

// Ready and Run have nothing to do over time: FixedUpdate chooses the work by currentState, so
// their routines just wait for the next state.
engine::Routine vehicleController::OnReady() {
  return Runner::WaitForNewState(*this);
}

engine::Routine vehicleController::OnRun() {
  return Runner::WaitForNewState(*this);
}

// Frees the riders before flinging them, as the joints would otherwise hold them to the car. The
// frame's wait gives the fling time to take effect before the rest check, which could otherwise
// end the crash at once.
engine::Routine vehicleController::OnCrash() {
  PlayDeadSound();
  engine::Vibrate(GetWorld());
  ReleaseJoints();
  FlingRiders();
  co_await engine::NextFrame{};
  while (!_isNewState) {
    if (skidSound) skidSound->volume = 0;
    skidVolume = 0;
    if (ragdoll) {
      auto* hip = ragdoll->GetComponent<engine::Rigidbody>();
      // Forward speed alone decides, so a rider that still bounces up and down on one spot counts
      // as at rest.
      if (hip && std::fabs(hip->Velocity().z) < kRestSpeed) SetState(State::Dead);
    } else if (stateTime > crashStopTime) {
      SetState(State::Dead);
    }
    UpdateRank();
    // If the state was changed just above, the routine ends in this frame and does not wait for
    // another.
    if (_isNewState) break;
    co_await engine::NextFrame{};
  }
}

void vehicleController::ReleaseJoints() {
  // Every rider hangs in the suspension body's hierarchy; the engine breaks these joints at the
  // next physics step. Switched-off riders (the template) keep theirs.
  Object& suspension = *suspensionBody;
  // The player's rider rides as a few bodies: its limbs go free first, moving as they rode.
  auto* topRider = exRagdollPlayer ? exRagdollPlayer->GetComponent<RagdollPlayer>() : nullptr;
  if (topRider && topRider->selectedCharacterList) topRider->selectedCharacterList->FreeLimbs();
  // The posed passengers become whole ragdolls first, so their joints to the plates go too.
  // They fly on as the player's rider does: the car may already have been stopped by the hit.
  auto* topHip = ragdoll ? ragdoll->GetComponent<engine::Rigidbody>() : nullptr;
  const Vec3 stack = topHip ? topHip->Velocity() : jbody ? jbody->Velocity() : Vec3(0);
  for (auto& ref : passengerList) {
    auto* rider = ref ? ref->GetComponent<RagdollPlayer>() : nullptr;
    if (rider && rider->selectedCharacterList) rider->selectedCharacterList->MakeRagdoll(stack);
  }
  for (auto* joint : suspension.GetComponentsInChildren<engine::FixedJoint>()) LetGo(*joint);
  for (auto* joint : suspension.GetComponentsInChildren<engine::HingeJoint>()) LetGo(*joint);
  for (auto* joint : suspension.GetComponentsInChildren<engine::SpringJoint>()) {
    joint->spring = 0;
    LetGo(*joint);
  }
  // The passengers' parcels ride on their riders' plates, which stay with the car: left there
  // they would hang in the air where the stack stood.
  for (auto& ref : passengerList) {
    auto* rider = ref ? ref->GetComponent<RagdollPlayer>() : nullptr;
    if (rider && rider->selectedCharacterList) rider->selectedCharacterList->RemoveBoxes();
  }
}

float vehicleController::RiderUpgradeRatio() const {
  return LevelUpManager::RatioIn(GetWorld(), LevelUpManager::ENERGY);
}

// Throws the top rider forward and the passengers forward and to the sides. Sideways and upward
// speeds go to every body of a rider, while the forward throw goes to the hip alone and reaches
// the other bones through their joints.
void vehicleController::FlingRiders() {
  const float ratio = RiderUpgradeRatio();
  if (auto* hip = ragdoll ? ragdoll->GetComponent<engine::Rigidbody>() : nullptr) {
    // With ragdollPow 1.5, an upgrade share of 1 and a ratio of 0.5 the factor is 2, so a hip at
    // 20 forward leaves at 40. The vertical speed is zeroed here and set for all bones further
    // down.
    const float k = ragdollPow + ragdollPowLevelUp * ratio;
    const Vec3 v = hip->Velocity();
    hip->SetVelocity(Vec3(v.x * k, 0, v.z * k));
  }
  engine::Random& random = GetRandom();
  for (auto& ref : passengerList) {
    Object* rider = ref.Get();
    if (!rider) continue;
    // The sideways speed is cleared first, so that the random push decides the direction and not
    // the car's drift.
    ChangeRagdollVelocityXZero(rider);
    ChangeRagdollVelocityX(rider, random.Range(-kFlingSideways, kFlingSideways));
    ChangeRagdollVelocityY(rider, random.Range(ragdollVelocityY, 2 * ragdollVelocityY));
    auto* player = rider->GetComponent<RagdollPlayer>();
    CharacterList* rig = player ? player->selectedCharacterList.Get() : nullptr;
    Object* hipBone = rig ? rig->boneHip.Get() : nullptr;
    // Comes after the pushes, so it multiplies the new sideways and upward speeds of the hip along
    // with the forward one.
    if (auto* body = hipBone ? hipBone->GetComponent<engine::Rigidbody>() : nullptr)
      body->SetVelocity(body->Velocity() * (ragdollPow * random.Range(kFlingPowMin, kFlingPowMax)));
  }
  ChangeRagdollVelocityY(ragdoll.Get(), ragdollVelocityY + ragdollVelocityYLevelUp * ratio);
  // This fling counts as the first bounce: the following Bounce throws the rider less high when
  // the damping is below 1.
  ragdollVelocityY *= ragdollBounceDamping;
}

void vehicleController::UpdateRank() {
  // A rider's object stays with the car; what flies is its skeleton, measured at the hip.
  const float z = Owner().Position().z;
  int ahead = 0;
  for (auto& ref : passengerList) {
    Object* rider = ref.Get();
    if (!rider) continue;
    auto* player = rider->GetComponent<RagdollPlayer>();
    CharacterList* rig = player ? player->selectedCharacterList.Get() : nullptr;
    const Object* hip = rig && rig->boneHip ? rig->boneHip.Get() : rider;
    if (hip->Position().z > z) ++ahead;
  }
  // Counts the passengers ahead of the car and adds one: two hips further along z give rank 3, and
  // none gives rank 1.
  rank = 1 + ahead;
}

engine::Routine vehicleController::OnDead() {
  PlayDeadSound();
  while (!_isNewState) {
    // Called each frame until the state changes: a full skid sound level needs 10 frames to reach
    // 0, and the smoke stops at the first call.
    StopSkid();
    co_await engine::NextFrame{};
  }
}

// Revives the car where it stands. It is brought to rest first, and the old riders are cut off
// before Run begins, because OnColl lets contacts through again as soon as the state is no longer
// Crash or Dead.
void vehicleController::SaveMe() {
  rbody->SetVelocity(Vec3(0));
  rbody->SetAngularVelocity(Vec3(0));
  for (Object* contact : {colLB.Get(), colLF.Get(), colRB.Get(), colRF.Get()})
    if (auto* sphere = contact ? contact->GetComponent<engine::SphereCollider>() : nullptr)
      sphere->material = tirePhysicsMat;
  PlaceTopRider();
  SetState(State::Run);
}

void vehicleController::PlaceTopRider() {
  // The flung riders stay where they landed, but they no longer count: a bone of theirs
  // touching the road would end the revived run at once. The player's rider comes back onto
  // the roof, as the first rider was placed, so the road, the streaming and the end line follow
  // the car again.
  Object* templ = ragdollPlayer.Get();
  auto* rider = templ ? templ->GetComponent<RagdollPlayer>() : nullptr;
  if (!rider) return;
  // Collected into one list so that passengers and the old top rider are treated alike. The search
  // below also covers switched-off children, whose links would otherwise come back when they are
  // switched on.
  std::vector<Object*> flung;
  for (auto& ref : passengerList)
    if (ref) flung.push_back(ref.Get());
  if (exRagdollPlayer) flung.push_back(exRagdollPlayer.Get());
  for (Object* old : flung)
    for (auto* relay : old->GetComponentsInChildren<RagdollCollider>(true))
      relay->vehicle = nullptr;
  if (exRagdollPlayer) exRagdollPlayer->SetActive(false);
  Object* top =
      GetWorld().Instantiate(*templ, templ->Position(), engine::Identity(), templ->Parent());
  top->SetActive(true);
  exRagdollPlayer = top;
  CharacterList* rig = top->GetComponent<RagdollPlayer>()->selectedCharacterList.Get();
  // The hip must be that of the new rider, or RiderPosition would go on reporting where the old
  // one landed.
  ragdoll = rig ? rig->boneHip.Get() : nullptr;
}

// ---------------------------------------------------------------- contacts

namespace {
bool IsTrafficOrPedestrian(const Object* other) {
  return other && (other->GetComponent<NPCCar>() || other->GetComponent<CourseNPC>());
}
}  // namespace

void vehicleController::OnColl(const engine::Collision& collision) {
  const Object* other = collision.gameObject.Get();
  // Traffic and pedestrians are known by their components, obstacles and the end line by their
  // layer; touching anything else, such as the road, costs nothing.
  if (!IsTrafficOrPedestrian(other) && !layers::IsOn(other, layers::Obstacle) &&
      !layers::IsOn(other, layers::EndLine))
    return;
  if (currentState == State::Crash || currentState == State::Dead) return;
  // The end line takes all the lives at once, whereas other hits take one.
  Crash(collision, layers::IsOn(other, layers::EndLine));
}

void vehicleController::Crash(const engine::Collision& collision, bool die) {
  Object* other = collision.gameObject.Get();
  const double step = GetTime().fixedTime;
  if (auto* traffic = other ? other->GetComponent<NPCCar>() : nullptr) {
    if (traffic->crashed) return;  // already wrecked: nothing at all happens
    traffic->crashed = true;
  }
  auto* pedestrian = other ? other->GetComponent<CourseNPC>() : nullptr;
  if (pedestrian && pedestrian->DeadBefore(step)) return;  // knocked down already
  // Both of the car's bodies (or several rider bones) meeting the same thing in one physics
  // step is one hit, not one per collider.
  if (other && other == lastHit_.Get() && step == lastHitTime_) return;
  lastHit_ = other;
  lastHitTime_ = step;
  if (!CountOnce(other)) return;
  if (pedestrian) {
    PlayOneShot(npcDeadSound);
    const auto& cries = pedestrian->isGirl ? npcGirlDeadClips : npcDeadClips;
    if (!cries.empty()) PlayOneShot(cries[GetRandom().Range(0, int(cries.size()))]);
  }
  PlayOneShot(crashSound);
  if (!collision.contacts.empty())
    MakeEffect(crashEffect.Get(), collision.contacts.front().point, kCrashEffectLife, true);
  PostHit(*this, other, life, die ? 0 : life - 1);
  life = die ? 0 : life - 1;
  if (life <= 0) {
    // Let go at once: the crash routine flings a frame later, and the physics steps between
    // would drag the stack along with the plates as the car is thrown back.
    if (suspensionBody) ReleaseJoints();
    SetState(State::Crash);
  }
  auto* top = exRagdollPlayer ? exRagdollPlayer->GetComponent<RagdollPlayer>() : nullptr;
  if (top && top->selectedCharacterList) top->selectedCharacterList->RemoveBoxes();
}

// A barrier is one thing however many blocks it is built of: a hit counts on the placed
// course object that holds the part that was hit.
bool vehicleController::CountOnce(Object* other) {
  const bool once = other && (layers::IsOn(other, layers::Obstacle) || other->GetComponent<CourseNPC>());
  if (!once) return true;
  Object* thing = other;
  for (Object* o = other; o; o = o->Parent())
    if (o->GetComponent<CourseObject>()) {
      thing = o;
      break;
    }
  std::erase_if(hitThings_, [](const engine::Ref<Object>& r) { return !r; });
  for (const auto& r : hitThings_)
    if (r.Get() == thing) return false;
  hitThings_.emplace_back(thing);
  return true;
}
namespace {
// How fast the hip moved up as the contact began. The report comes after the step, and when the
// contact is the hip's own the step has already stopped its fall: then its velocity before the
// step is the other side's less the relative velocity the report keeps from before it.
float FallAtContact(const engine::Rigidbody& hip, const engine::Collision& collision) {
  const engine::Collider* self =
      collision.contacts.empty() ? nullptr : collision.contacts.front().thisCollider;
  if (!self || self->AttachedRigidbody() != &hip) return hip.Velocity().y;
  const float other = collision.rigidbody ? collision.rigidbody->Velocity().y : 0;
  return other - collision.relativeVelocity.y;
}
}  // namespace

void vehicleController::Bounce(const engine::Collision& collision) {
  const Object* other = collision.gameObject.Get();
  if (!IsTrafficOrPedestrian(other) && !layers::IsOn(other, layers::Obstacle)) return;
  auto* hip = ragdoll ? ragdoll->GetComponent<engine::Rigidbody>() : nullptr;
  if (!hip || FallAtContact(*hip, collision) >= 0) return;
  PostRiderPay(*this, "bounce", other, kBounceCoins, kBounceScore);
  engine::Vibrate(GetWorld());
  ChangeRagdollVelocityY(ragdoll.Get(), ragdollVelocityY);
  ragdollVelocityY *= ragdollBounceDamping;
  PlayOneShot(bounceSound);
  for (int i = 0; i < kBounceCoins; ++i) GainGold();
  AddScore(kBounceScore);
  PlayDeadSound();
}

void vehicleController::OnRagdollColl(const engine::Collision& collision) {
  PlayOneShot(ragdolCrashSound);
  if (currentState == State::Dead) return;
  PostRiderPay(*this, "riderHit", collision.gameObject.Get(), 1, kHardHitScore);
  GainGold();
  AddScore(kHardHitScore);
}

void vehicleController::PlayDeadSound() {
  const auto& clips = isGirl ? npcGirlDeadClips : npcDeadClips;
  if (!clips.empty()) PlayOneShot(clips.front());
}

void vehicleController::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
  // A missing clip or audio source means silence, so callers need not check their optional sounds.
  if (audioSource_ && clip) audioSource_->PlayOneShot(clip);
}

void vehicleController::AddScore(int points) {
  StageManager::score += points;
}

// Places a copy that removes itself after `life` seconds, so the returned pointer must not be
// kept. It is null without a template, which callers that attach the effect have to check.
Object* vehicleController::MakeEffect(const Object* templ, Vec3 position, float life,
                                      bool identity) {
  if (!templ) return nullptr;
  Object* effect =
      GetWorld().Instantiate(*templ, position, identity ? engine::Identity() : templ->Rotation());
  effect->SetActive(true);
  GetWorld().Destroy(effect, life);
  return effect;
}

// ---------------------------------------------------------------- pickups

namespace {
// The object a trigger contact stands for: the collider's own object when it carries `T`,
// else the object of the body the collider belongs to.
template <class T>
T* FindOn(engine::Collider& other) {
  if (auto* t = other.Owner().GetComponent<T>()) return t;
  auto* body = other.AttachedRigidbody();
  return body ? body->Owner().GetComponent<T>() : nullptr;
}

Object* OwnerOf(engine::Collider& other) {
  auto* body = other.AttachedRigidbody();
  return body ? &body->Owner() : &other.Owner();
}
}  // namespace

void vehicleController::HandleTrigger(engine::Collider& other) {
  ItemObject* item = FindOn<ItemObject>(other);
  if (!item) return;
  Object& itemObject = item->Owner();
  if (!item->isTouched) {
    PostPickup(*this, *item, kItemBoost);
    switch (item->itemType) {
      case ItemObject::ItemType::Passenger:
        if (currentState == State::Run) {
          if (auto* passenger = itemObject.GetComponent<Passenger>()) AddPassenger(*passenger);
          GetWorld().Destroy(&itemObject);
        }
        break;
      case ItemObject::ItemType::SpeedUp:
        GetWorld().Destroy(&itemObject);
        SpeedUp(kItemBoost);
        break;
      case ItemObject::ItemType::Gold:
        GetWorld().Destroy(&itemObject);
        GainGold();
        break;
    }
  }
  item->isTouched = true;
}

void vehicleController::AddPassenger(Passenger& passenger) {
  Object* templ = ragdollPlayer.Get();
  if (!templ) return;
  const Vec3 p = exRagdollPlayer ? exRagdollPlayer->Position() : templ->Position();
  if (exRagdollPlayer) exRagdollPlayer->SetActive(false);

  // The passenger's look takes the old top's place...
  Object* seat = GetWorld().Instantiate(*templ, p, engine::Identity(), templ->Parent());
  auto* seatRider = seat->GetComponent<RagdollPlayer>();
  seatRider->ChangeToPassengerCharacter(passenger.selectedCharacter);
  CharacterList* seatRig = seatRider->selectedCharacterList.Get();
  if (seatRig) seatRig->ChangeToFixedJoint();
  seat->SetPosition(p);
  seat->SetLocalRotation(engine::Identity());
  // Inside the stack the passenger only rides along, posed, until the crash flings it.
  if (seatRig) seatRig->PoseOnRoof();
  seat->SetActive(true);
  if (upRagdollCount > 0 && seatRig) seatRig->RemoveFixedJoint();
  passengerList.push_back(seat);

  // ...and the player's rider sits on top of it.
  Object* top = GetWorld().Instantiate(*templ, templ->Parent(), true);
  top->SetPosition(Vec3(p.x, p.y + upRagdollDist, p.z));
  top->SetLocalRotation(engine::Identity());
  CharacterList* topRig = top->GetComponent<RagdollPlayer>()->selectedCharacterList.Get();
  ragdoll = topRig ? topRig->boneHip.Get() : nullptr;
  top->SetActive(true);
  if (topRig) topRig->RemoveFixedJoint();
  exRagdollPlayer = top;
  PayForRider();
}

// Counts a box like a rider: the payment and the boost come even when there is no top rider to
// carry it.
void vehicleController::AddBox() {
  auto* top = exRagdollPlayer ? exRagdollPlayer->GetComponent<RagdollPlayer>() : nullptr;
  if (top && top->selectedCharacterList) top->selectedCharacterList->AddBox();
  PayForRider();
}

// Each rider or box makes the later fling higher and stronger, pays points, boosts the car once
// and raises `level`. With a start of 5 and 0.5 per pickup, ragdollVelocityY stands at 7 after
// four pickups.
void vehicleController::PayForRider() {
  upRagdollCount += 1;
  ragdollVelocityY += ragdollVelocityYAdd;
  ragdollPow += ragdollPowAdd;
  AddScore(addPassengerScore);
  SpeedUp(kItemBoost);
  level += addPassengerSpeedUp;
}

void vehicleController::SpeedUp(float factor) {
  MakeEffect(speedUpEffect.Get(), Owner().Position() + Vec3(0, kEffectHeight, 0), kEffectLife);
  PlayOneShot(speedUpSound);
  Vec3 v = rbody->Velocity();
  // The vertical speed is left out, so a boost in the air does not change the jump: (1, -3, 20)
  // becomes (1.2, -3, 24).
  rbody->SetVelocity(Vec3(v.x * factor, v.y, v.z * factor));
  for (Object* wheel : {wheelLeftFront.Get(), wheelRightFront.Get()}) {
    Object* fire = MakeEffect(speedUpFire.Get(), Vec3(0), kFireLife);
    if (!fire || !wheel) continue;
    // Attached without keeping its world pose and then zeroed, so the fire sits exactly on the
    // wheel and moves with it.
    fire->SetParent(wheel, false);
    fire->SetLocalPosition(Vec3(0));
  }
}

void vehicleController::GainGold() {
  // The effect appears at the top rider's hip, which during a crash is far from the car. It is
  // then attached to the car object with its place in the world kept.
  const Vec3 at = ragdoll ? ragdoll->Position() : Owner().Position();
  if (Object* effect = MakeEffect(passScoreUp.Get(), at, kEffectLife))
    effect->SetParent(&Owner(), true);
  PlayOneShot(coinSound);
  // One coin per call, so Bounce calls this three times for its three coins. Without a shop the
  // effect and sound still play, but no coin is booked.
  if (shop) shop->GainGold(1);
}

void vehicleController::NearPass() {
  MakeEffect(passCoinParticle.Get(), Owner().Position() + Vec3(0, kEffectHeight, 0), kEffectLife);
}

// ---------------------------------------------------------------- near passes

namespace {
bool Listed(const std::vector<engine::Ref<Object>>& list, const Object* obj) {
  for (auto& ref : list)
    if (ref.Get() == obj) return true;
  return false;
}
void Unlist(std::vector<engine::Ref<Object>>& list, const Object* obj) {
  // Removes every entry of the object, since one with several colliders may have been listed more
  // than once.
  std::erase_if(list, [&](const engine::Ref<Object>& ref) { return ref.Get() == obj; });
}
}  // namespace

// Recognises an overtaken car by the order of the two zones: it has to enter the back zone while
// still listed in the forward one. A car coming from behind reaches the back zone first and is not
// listed.
void vehicleController::OnCarPassEnter(engine::Collider& other, bool isForward) {
  Object* obj = OwnerOf(other);
  if (isForward) {
    forwardPassNPCCar.push_back(obj);
  } else if (Listed(forwardPassNPCCar, obj)) {
    backPassNPCCar.push_back(obj);
  }
}

void vehicleController::OnCarPassExit(engine::Collider& other, bool isForward) {
  Object* obj = OwnerOf(other);
  if (isForward) {
    Unlist(forwardPassNPCCar, obj);
    return;
  }
  if (Listed(backPassNPCCar, obj) && currentState == State::Run) {
    auto* traffic = obj->GetComponent<NPCCar>();
    if (traffic && !traffic->isCarPassDone) {
      PostNearPass(*this, *obj);
      GainGold();
      traffic->isCarPassDone = true;
      onNearPass.Invoke();
    }
  }
  Unlist(backPassNPCCar, obj);
}

// ---------------------------------------------------------------- rider pushes

namespace {
template <class Fn>
void ForEachBody(Object* root, Fn&& fn) {
  // Callers may hand over an empty rider reference; nothing is then pushed.
  if (!root) return;
  for (auto* rb : root->GetComponentsInChildren<engine::Rigidbody>()) fn(*rb);
}
}  // namespace

// Adds to the sideways speed and spins the bones along with it. At a limit of 10, a speed of 8 and
// a push of 5 end at 10, but the spin still changes by the full push times ragdollAngular.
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

// Takes away the sideways speed alone; the spin and the other two axes stay as they are.
void vehicleController::ChangeRagdollVelocityXZero(Object* root) {
  ForEachBody(root, [](engine::Rigidbody& rb) {
    Vec3 v = rb.Velocity();
    v.x = 0;
    rb.SetVelocity(v);
  });
}

// Sets the upward speed instead of adding to it, so all bones rise together whatever they did
// before. Only the upper end is limited: 12 at a limit of 10 becomes 10, while a negative value
// passes unchanged.
void vehicleController::ChangeRagdollVelocityY(Object* root, float y) {
  ForEachBody(root, [&](engine::Rigidbody& rb) {
    Vec3 v = rb.Velocity();
    v.y = std::min(y, ragdollMaxVelocityY);
    rb.SetVelocity(v);
  });
}

void vehicleController::ChangeRagdollVelocityX(float x) {
  ChangeRagdollVelocityX(ragdoll.Get(), x);
}

void vehicleController::ChangeRagdollVelocityXZero() {
  ChangeRagdollVelocityXZero(ragdoll.Get());
}

// Unlike the overload that takes an object, this one also lowers ragdollVelocityY for the next
// bounce, so calling it twice damps twice.
void vehicleController::ChangeRagdollVelocityY(float y) {
  ChangeRagdollVelocityY(ragdoll.Get(), y);
  ragdollVelocityY *= ragdollBounceDamping;
}

// Follows the top rider's hip in a crash; a car without a rider reports its own position.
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
  f.Add("shop", &C::shop).Add("stageManager", &C::stageManager);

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
  f.Method("PlayDeadSound", &C::PlayDeadSound).Method("SaveMe", &C::SaveMe);
  f.Method("AddBox", &C::AddBox).Method("GainGold", &C::GainGold);
  f.Add("onNearPass", &C::onNearPass);
  f.Method("NearPass", &C::NearPass).Method("PassScoreUp", &C::PassScoreUp);
}

DASHPILE_COMPONENT(vehicleController)

}  // namespace game
