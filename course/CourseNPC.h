#pragma once
// A pedestrian: walks on the road while alive, falls dead for good at the first hit by a car.
// Its object also has a rigid body, colliders and an animation player (legacy or animator).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Math.h"

namespace game {

class vehicleController;

class CourseNPC : public engine::Component {
 public:
  enum class MoveType {
    EXTRA = 0,   // walks along z by a small fixed step, in a direction drawn at start
    VECTOR = 1,  // moves by moveDist x randomMove each physics step
  };

  MoveType moveType = MoveType::EXTRA;
  engine::Vec3 moveDist{0, 0, 0};  // step of VECTOR
  float move = 0;                  // z step of EXTRA: +0.01 or -0.01, drawn at start
  float randomMove = 0.5f;         // step multiplier of VECTOR, drawn in [0.5, 3] at start
  bool crash = false;              // hit and dead
  bool isGirl = false;             // the car plays the female cries when it hits her
  std::string animationName = "Walking";
  std::string animationDeathName = "Death_02";
  engine::Ref<vehicleController> playerCar;

  void Init();
  void Death();
  // Dead since a physics step before the one at `fixedTime` (a hit in this very step, by the
  // car whose contact is being handled, does not count as before).
  bool DeadBefore(double fixedTime) const { return crash && deathTime_ < fixedTime; }

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Fields(engine::FieldList<CourseNPC>& f);

 private:
  void PlayWalk();
  void Walk();

  double deathTime_ = -1;  // fixed time of the step it died in
};

}  // namespace game

template <>
inline constexpr int engine::kEnumCount<game::CourseNPC::MoveType> = 2;
