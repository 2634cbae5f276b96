#pragma once
// Input as the game reads it: the primary pointer (mouse button 0 or the first touch), the
// screen size and a few keys. Sources (an input script, SDL events) feed it at the start of
// each frame through the same calls, so the game cannot tell them apart.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { Space, Return, Escape, V, Count };

// "space", "return", "escape", "v"; nullopt for any other name.
std::optional<Key> KeyFromName(std::string_view name);

class Input {
 public:
  // --- what the game reads ---
  // A press that began on a UI control belongs to the UI until it is released: while it
  // lasts these read as if the pointer were up.
  bool PointerWentDown() const { return wentDown_ && !captured_; }
  bool PointerHeld() const { return held_ && !captured_; }
  bool PointerWentUp() const { return wentUp_ && !captured_; }
  bool PointerCaptured() const { return captured_; }
  // The pointer as the device reports it, whatever the UI does with it.
  bool RawPointerWentDown() const { return wentDown_; }
  bool RawPointerHeld() const { return held_; }
  bool RawPointerWentUp() const { return wentUp_; }
  // Pixels, origin at the bottom left of the screen.
  Vec2 PointerPosition() const { return position_; }
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  bool KeyHeld(Key k) const { return keys_[Index(k)].held; }
  bool KeyWentDown(Key k) const { return keys_[Index(k)].wentDown; }
  bool KeyWentUp(Key k) const { return keys_[Index(k)].wentUp; }
  // The app has the focus (it is in the foreground); true until a source says otherwise.
  bool Focused() const { return focused_; }
  // A platform panel (a full-screen ad, a dialog) covers the screen: the UI under it takes no
  // presses.
  bool Covered() const { return covered_; }

  // --- what sources call ---
  // Clears the went-down/went-up edges of the last frame.
  void BeginFrame();
  void SetScreenSize(int width, int height);
  void PressPointer(Vec2 position);
  void MovePointer(Vec2 position);
  void ReleasePointer();
  void PressKey(Key k);
  void ReleaseKey(Key k);
  // Whatever lies on top used this frame's press of `k`: nothing under it sees the press.
  void TakeKeyPress(Key k) { keys_[Index(k)].wentDown = false; }
  // The UI takes the current press; released with the pointer (after the frame it went up).
  void CapturePointer() { captured_ = true; }
  void ChangeFocus(bool focused) {
    focusChanges_.push_back(focused);
    focused_ = focused;
  }
  void SetCovered(bool covered) { covered_ = covered; }
  // Focus changes since the last call, in order; the world hands them to the components.
  std::vector<bool> TakeFocusChanges();
  // Moves the device's clock (engine/core/DeviceClock) by `seconds`, as if the game had spent
  // that long in the background (negative: a clock set back).
  void AdvanceClock(double seconds) { clockAdvance_ += seconds; }
  // Seconds the sources have moved the clock since the world began.
  double ClockAdvance() const { return clockAdvance_; }

 private:
  struct KeyState {
    bool held = false, wentDown = false, wentUp = false;
  };
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  bool wentDown_ = false, held_ = false, wentUp_ = false, captured_ = false;
  bool focused_ = true, covered_ = false;
  Vec2 position_{0, 0};
  int width_ = 540, height_ = 960;
  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
  std::vector<bool> focusChanges_;
  double clockAdvance_ = 0;
};

// Something that feeds the input at the start of a frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Feed(long frame, Input& input) = 0;
  // True once the source asks the game to end (a closed window).
  virtual bool QuitRequested() const { return false; }
};

}  // namespace engine
