#pragma once
// Input from a plain-text script, for tests and headless runs. One event per line,
// '#' starts a comment:
//   FRAME down X Y     primary pointer pressed at pixel (X, Y), origin bottom left
//   FRAME move X Y
//   FRAME up
//   FRAME keydown NAME / FRAME keyup NAME     (space, return, escape, v)
//   FRAME focus lost / FRAME focus gained
//   FRAME clock +SECONDS   the device clock moves forward (as if the game had been in the
//                          background that long); -SECONDS sets it back
// Frames count from 0; events apply at the start of their frame, in file order.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptInput : public InputSource {
 public:
  struct Event {
    enum class Kind { Down, Move, Up, KeyDown, KeyUp, FocusLost, FocusGained, Clock } kind;
    Vec2 position{0, 0};
    Key key = Key::Space;
    double seconds = 0;  // Clock
  };

  // How far one clock line may move the clock: a hundred years.
  static constexpr double kMaxClockStep = 100 * 365.25 * 86400;

  // Throws ScriptError naming the source and the line number of the first bad line.
  static ScriptInput Parse(const std::string& text, const std::string& sourceName = "input");
  static ScriptInput FromFile(const std::string& path);

  void Feed(long frame, Input& input) override;

 private:
  std::multimap<long, Event> events_;
};

}  // namespace engine
