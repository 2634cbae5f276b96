#pragma once
// The clock of one world. The frame loop writes it; components read it.

namespace engine {

struct Time {
  // Seconds of game time per fixed physics step.
  static constexpr float kFixedStep = 0.02f;
  // Most unscaled seconds one frame may count (a long hitch does not run away).
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  float timeScale = 1;          // 0 stops fixed steps and scaled waits
  float deltaTime = 0;          // this frame's scaled seconds; the step length inside a fixed step
  float unscaledDeltaTime = 0;  // this frame's real seconds (not clamped)
  double time = 0;              // scaled seconds since start
  double fixedTime = 0;         // scaled seconds simulated by fixed steps
  double realtimeSinceStartup = 0;
  double timeSinceLevelLoad = 0;  // scaled seconds since the current scene loaded
  long frameCount = 0;
  int targetFrameRate = -1;  // request for windowed runs; -1 = the default of 60
  bool inFixedStep = false;

  float FixedDeltaTime() const { return kFixedStep; }
};

}  // namespace engine
