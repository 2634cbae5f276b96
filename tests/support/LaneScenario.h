#pragma once
// The shipped car (assets/objects/car.json) on a long empty straight road, driven with the
// finger held: a sideways drag of some pixels on the 540 px wide screen, then the finger stays
// down without moving, as a player holds a lane. What the lane-feel test and the lane-settle
// benchmark share.
#include <vector>

namespace lanescenario {

inline constexpr float kLaneWidth = 4;  // the game road's lanes, centre to centre
inline constexpr float kDragSeconds = 0.1f;  // how long the finger takes for one drag

struct Drag {
  float pixels = 0;        // to the right; negative to the left
  float backPixels = 0;    // a second drag after the first has settled (0: none)
  bool oneEvent = false;   // the whole drag in one pointer move (a jump), not over kDragSeconds
};

struct Track {
  float startX = 0;              // where the car stood when the first drag began
  std::vector<float> afterDrag;  // x at each asked time after the first drag's finger stopped
  std::vector<float> afterBack;  // the same after the drag back
  std::vector<float> headingAfterDrag;  // heading in degrees at each asked time after the drag
  float maxHeading = 0;                 // the largest |heading| from the drag to the last sample
};

struct Knock {
  float heading = 0;  // degrees the car is swung round to, at top speed, the finger held on
  float spin = 0;     // and the yaw rate it is left with, degrees per second
};

// Drives the car up to speed in the lane at x = -2, then swings it round as a knock would;
// returns its heading in degrees at `times` seconds after the knock, the finger still held.
std::vector<float> KnockAndHold(const Knock& knock, const std::vector<float>& times);

// Drives the car up to speed from x = startX (a lane's centre), then makes the drag(s) and
// samples x at `times` seconds after each drag's last move.
Track DragAndHold(float startX, const Drag& drag, const std::vector<float>& times);

}  // namespace lanescenario
