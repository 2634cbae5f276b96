#pragma once
// A player for demos, soak runs and benchmarks. In a run it holds the finger down and drags
// it the way a person would, through the same input calls as a touch screen, to keep the car in
// the lane with the most room ahead, leaning toward lanes where a pickup waits. It sees the
// road only through the engine's queries (ray casts along each lane), never through the game's
// own state, so it keeps working as the game grows. Between runs AutopilotScreens presses the
// panels' buttons, so it plays run after run unattended. It is deterministic: the same world
// gives the same taps and drags.
#include <array>
#include <cstdint>

#include "app/AutopilotScreens.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace app {

class Autopilot : public engine::InputSource {
 public:
  // `inner` (a script or the window) is fed first and may be null; the autopilot then takes
  // over the pointer.
  Autopilot(engine::World& world, engine::InputSource* inner);

  void Feed(long frame, engine::Input& input) override;
  bool QuitRequested() const override { return inner_ && inner_->QuitRequested(); }

  // The lane the autopilot is heading for (0 = leftmost), for tests and traces.
  int TargetLane() const { return targetLane_; }
  // What it did on the screens.
  const AutopilotScreens& Screens() const { return screens_; }

  static constexpr int kLanes = 4;
  static constexpr float kLaneWidth = 4;
  static constexpr float kLeftLaneX = -6;
  // In a scene without screens the first touch comes after the Ready view has shown.
  static constexpr long kFirstTouchFrame = 30;

 private:
  // The driver takes the pointer afresh: a run began, or the car is back after a continue.
  void StartDriving(long frame);
  engine::Object* FindCar();
  uint32_t SolidMask() const;
  // Fills room_ (free distance ahead in each lane) and, every few frames, pickup_.
  void Sense(engine::Vec3 carPosition, long frame);
  int ChooseLane(engine::Vec3 carPosition);
  static int LaneOf(float x);
  void Steer(engine::Input& input, const engine::Object& car);
  bool Boxed(const engine::Object& car);

  engine::World& world_;
  engine::InputSource* inner_;
  AutopilotScreens& screens_;
  bool driving_ = false;
  long driveStart_ = 0;
  engine::Ref<engine::Object> car_;
  bool pressed_ = false;
  bool lifted_ = false;    // the finger is up, to go back to the middle or to slow down
  bool coasting_ = false;  // boxed in: rolling without the engine
  engine::Vec2 pointer_{0, 0};
  int targetLane_ = 1;
  std::array<float, kLanes> room_{};
  std::array<float, kLanes> pickup_{};
  std::array<bool, kLanes> beside_{};  // something alongside the car in that lane
  float lastX_ = 0, lastZ_ = 0, speedZ_ = 0;
  bool haveLastZ_ = false;
  bool sensed_ = false;
  long stillFrames_ = 0, escapeFrames_ = 0;
  int escapeLane_ = 0;
  bool haveLastX_ = false;
};

}  // namespace app
