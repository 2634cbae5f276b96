#pragma once
// Windowed frames are paced to the game's target rate (Time::targetFrameRate; 60 when the game
// asked for none), so an idle menu or a test road does not keep every core busy. Vsync paces
// the frames where the driver offers it; where it does not (or the display refreshes faster
// than the target), the window sleeps off what is left of each frame.
namespace engine {

inline constexpr int kDefaultFrameRate = 60;

// The rate frames are paced to for a requested rate (-1 or 0: none asked for).
int PacedFrameRate(int targetFrameRate);
// Seconds to sleep after a frame that took `spentSeconds` so that frames come 1 / rate apart;
// 0 when the frame took its whole share or more.
double FrameWaitSeconds(double spentSeconds, int targetFrameRate);

}  // namespace engine
