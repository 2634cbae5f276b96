#pragma once
// The player's car. The car template holds only the look (a body and four wheels, plus the
// rider template); at creation the car builds its physical rig from it (a physics body with
// the wheel spheres, a sprung suspension body carrying the visible body, a wheels container),
// and from then on it drives that rig: finger-down drive, drag steering, grip, downforce, extra
// gravity in the air, self-righting, the engine and skid sounds, and its state machine.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "game/StateRunner.h"

namespace engine {
class Rigidbody;
class PhysicMaterial;
class AudioSource;
class AudioClip;
class ParticleSystem;
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class MyWheelEffects;
class CarFollow;
class SmoothFollow;
class Shop;
class StageManager;
class Passenger;

class vehicleController : public engine::Component {
 public:
  enum class State { Ready = 0, Run = 1, Crash = 2, Explosion = 3, Dead = 4 };

  // --- tuning pairs, blended by `level` into the ...Current values each physics step ---
  float horsepower = 220, horsepowerMax = 220, horsepowerCurrent = 0;
  float driftAngle = 0, driftAngleMax = 0, driftAngleCurrent = 0;  // degrees
  float driftTireGrip = 0, driftTireGripMax = 0, driftTireGripCurrent = 0;
  float lerpTimeToForward = 0, lerpTimeToForwardMax = 0, lerpTimeToForwardCurrent = 0;
  float maxRotAngle = 0, maxRotAngleMax = 0, maxRotAngleCurrent = 0;  // degrees
  float LRDragMove = 1000, LRDragMoveMax = 1000, LRDragMoveCurrent = 0;
  float LRDragSteering = 1000, LRDragSteeringMax = 1000, LRDragSteeringCurrent = 0;
  float LRRagdollDragMove = 1000, LRRagdollDragMoveMax = 1000, LRRagdollDragMoveCurrent = 0;

  // --- other driving values ---
  float level = 0;
  float tireGrip = 100;
  float minVelocityZ = 0, maxVelocityZ = 0;  // engine-sound reference speed, units/s
  float MaxLRDragDist = 5;                   // screen widths per physics step
  bool autoCorrectRot = true;
  float drag = 0, angularDrag = 0;
  float minWallX = -100, maxWallX = 100;
  float wheelHangDistance = 1;
  engine::Vec3 suspensionLengths{0.4f, 0, 0.4f};  // joint limits, degrees
  float suspensionTension = 15;

  // --- riders ---
  engine::Ref<engine::Object> ragdollPlayer;    // rider template inside the body
  engine::Ref<engine::Object> exRagdollPlayer;  // the top rider
  engine::Ref<engine::Object> ragdoll;          // hip bone of the top rider
  std::vector<engine::Ref<engine::Object>> passengerList;
  int upRagdollCount = 0;
  float upRagdollDist = 2.5f;
  float ragdollVelocityY = 0, ragdollVelocityYAdd = 0, ragdollVelocityYLevelUp = 0;
  float ragdollPow = 2, ragdollPowAdd = 0.1f, ragdollPowLevelUp = 3;
  float ragdollMaxVelocityX = 10, ragdollMaxVelocityY = 10;
  float ragdollAngular = 0.03f;
  float ragdollBounceDamping = 0.6f;
  int addPassengerScore = 10;
  float addPassengerSpeedUp = 0.0075f;
  bool isGirl = false;

  // --- state ---
  State currentState = State::Ready;
  bool _isNewState = true;
  float stateTime = 0;
  bool isFinish = false;
  float life = 3;
  float crashStopTime = 0;
  int rank = 1;
  int rankStar = -1;

  // --- run-time values ---
  float inputX = 0, inputY = 0;
  float xVel = 0, zVel = 0;
  float currentVelocityZ = 0;
  bool touchLB = false, touchLF = false, touchRB = false, touchRF = false;
  int tiresOnGround = 0, FtiresOnGround = 0, BtiresOnGround = 0;
  float airTime = 0, unstableTime = 0;
  bool roofOnGround = false;
  engine::Vec3 defaultCOG{0, 0, 0};
  engine::Vec3 mousePos{0, 0, 0};
  float skidSoundVol = 0, AccelSoundVol = 0;
  float skidVolume = 0, accelVolume = 0;
  std::vector<engine::Ref<engine::Object>> forwardPassNPCCar, backPassNPCCar;
  // Called after every paid near pass (the scene shows the "so close" text with it).
  engine::Event onNearPass;

  // --- the rig, filled at creation ---
  engine::Ref<engine::Object> physicsBody, suspensionBody, wheels;
  engine::Ref<engine::Rigidbody> rbody, jbody;
  engine::Ref<engine::Object> colLB, colLF, colRB, colRF;
  engine::Ref<engine::Object> turnLF, turnRF;

  // --- set by the stage and the cameras ---
  float forwardDist = 0, behindDist = 0;
  engine::Ref<CarFollow> carFollow;
  engine::Ref<SmoothFollow> smoothFollow;
  // The scene's shop (gold) and stage (the run score, the upgrades), found at creation.
  engine::Ref<Shop> shop;
  engine::Ref<StageManager> stageManager;

  // --- the model and its effects (car template) ---
  engine::Ref<engine::Object> vehicleBody;
  engine::Ref<engine::Object> wheelLeftFront, wheelRightFront, wheelLeftBack, wheelRightBack;
  std::shared_ptr<engine::PhysicMaterial> tirePhysicsMat, bodyPhysicsMat;
  std::vector<engine::Ref<MyWheelEffects>> wheelEffect;  // 0 LB, 1 LF, 2 RB, 3 RF
  engine::Ref<engine::Object> skidTemplate;
  engine::Ref<engine::AudioSource> skidSound, accelSound;
  engine::Ref<engine::ParticleSystem> skidSmokeEffect;
  engine::Ref<engine::Object> passCoinParticle, passScoreUp, speedUpEffect, speedUpFire,
      crashEffect;
  std::shared_ptr<engine::AudioClip> crashSound, ragdolCrashSound, speedUpSound, coinSound,
      npcDeadSound, bounceSound;
  std::vector<std::shared_ptr<engine::AudioClip>> npcDeadClips, npcGirlDeadClips;

  // --- operations ---
  void SetState(State newState);
  // Silences the engine and skid sounds while the game is paused.
  void Pause();
  void PlaySkid();
  void StopSkid();
  // A hit: costs a life (all of them when `die`), drops the parcel boxes; no life left ends
  // the drive.
  void Crash(const engine::Collision& collision, bool die);
  // Contacts of the rig's bodies and of the rider bones.
  void OnColl(const engine::Collision& collision);
  void Bounce(const engine::Collision& collision);
  void OnRagdollColl(const engine::Collision& collision);
  // Revival after a paid continue: the car drives again with the player's rider back on the
  // roof.
  void SaveMe();
  void PlayDeadSound();

  // --- pickups and near passes ---
  // A trigger entered by the car's bodies or a rider bone: gold, a boost or a passenger.
  void HandleTrigger(engine::Collider& other);
  // The passenger's figure joins the stack under the player's rider, which moves up.
  void AddPassenger(Passenger& passenger);
  // A parcel box on the top rider, paid like a passenger.
  void AddBox();
  // A momentary boost: x and z speed times `factor`, with its effects.
  void SpeedUp(float factor);
  // One coin to the shop, with its effect and sound.
  void GainGold();
  // A coin burst above the car (for scene events).
  void NearPass();
  // Course objects call this once the car has passed them; passing pays nothing.
  void PassScoreUp() {}
  void OnCarPassEnter(engine::Collider& other, bool isForward);
  void OnCarPassExit(engine::Collider& other, bool isForward);
  // Rider pushes: each acts on every rigid body under `root`.
  void ChangeRagdollVelocityX(engine::Object* root, float x);
  void ChangeRagdollVelocityXZero(engine::Object* root);
  void ChangeRagdollVelocityY(engine::Object* root, float y);
  // The same on the top rider's hip; the upward one also weakens the next fling.
  void ChangeRagdollVelocityX(float x);
  void ChangeRagdollVelocityXZero();
  void ChangeRagdollVelocityY(float y);

  // The tuning blend of the current `level` into every ...Current value.
  void ApplyTuning();
  // Where the car's riders are measured from: the top rider's hip, else the car.
  engine::Vec3 RiderPosition() const;
  // The one-shot source on the car object.
  engine::AudioSource* OneShotSource() const { return audioSource_; }
  bool RigBuilt() const { return rigBuilt_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  static void Fields(engine::FieldList<vehicleController>& f);
  static const char* StateName(State s);

 private:
  friend class VehicleRig;
  static const StateRunner<vehicleController>::NamedState kStateRoutines[];
  // Algorithm of each frame: wheel counts, air and unstable time, roof test, self-righting.
  void CountContacts(float dt);
  void AutoCorrect();
  // The physics step, split by what it does.
  float SampleDrag();
  void DriveStep(float step, float drag, bool held);
  void ApplyGroundAndAirForces(float step, float grip, bool held);
  void UpdateSkid(float heading);
  void UpdateEngineSound();
  void Steer(float step, float drag, float heading, bool held);
  // Swings the heading back towards the road's direction by `lerpTimeToForwardCurrent`.
  void SwingToRoad();
  // Turns the physics body to `rotation`, and the suspension body with it.
  void TurnRig(engine::Quat rotation);
  void ClampToWalls();
  void FadeSounds();
  void FollowPhysicsBody();
  bool PointerWentDownSinceLastStep();

  // The state routine runner and the state routines, found by name.
  engine::Routine RunStates();
  engine::Routine OnReady();
  engine::Routine OnRun();
  engine::Routine OnCrash();
  engine::Routine OnDead();
  void ReleaseJoints();
  void FlingRiders();
  void UpdateRank();
  // How far upgrade 2 strengthens the fling of a crash, 0 to 1.
  float RiderUpgradeRatio() const;
  void PlaceTopRider();
  void PayForRider();
  engine::Object* MakeEffect(const engine::Object* templ, engine::Vec3 position, float life,
                             bool identity = false);
  void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
  void AddScore(int points);
  bool CountOnce(engine::Object* other);

  bool RequiredReferencesSet();
  void SetCenterOfMass(engine::Vec3 local);

  engine::AudioSource* audioSource_ = nullptr;
  engine::Ref<engine::Object> lastHit_;  // what the last counted hit was, and in which step
  double lastHitTime_ = -1;
  // Obstacles and walkers that have cost a life: the car's bounce off the same barrier, or a
  // second touch of the same walker, costs no more.
  std::vector<engine::Ref<engine::Object>> hitThings_;
  bool rigBuilt_ = false;
  bool heldAtLastStep_ = false;
};

}  // namespace game

template <>
inline constexpr int engine::kEnumCount<game::vehicleController::State> = 5;
