#pragma once
// Windowed frames are paced to the game's target rate (Time::targetFrameRate; 60 when the game
// asked for none), so an idle menu or a test road does not keep every core busy. Vsync paces
// the frames where the driver offers it; where it does not (or the display refreshes faster
// than the target), the window waits for each frame's slot on a fixed schedule: frame k starts
// k periods after the first, however long each frame took, so the rate does not drift and a
// late wake-up is made good by the next frame instead of being carried on.
namespace engine {

inline constexpr int kDefaultFrameRate = 60;

// The rate frames are paced to for a requested rate (-1 or 0: none asked for).
int PacedFrameRate(int targetFrameRate);

// The start times of frames, in seconds on a steady clock.
class FrameSchedule {
 public:
  // The first frame starts at `now`.
  explicit FrameSchedule(double now) : due_(now) {}
  // When the next frame is due, asked as the current one ends at `now`: one period of
  // `targetFrameRate` after the current one was due. A frame that ended late leaves the next
  // one due at once (or already past), so the rate holds; one that ran more than a whole
  // period past the next slot starts the schedule afresh at `now` rather than rushing frames
  // to catch up.
  double Next(double now, int targetFrameRate);

 private:
  double due_;
};

}  // namespace engine
