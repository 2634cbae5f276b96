#pragma once
// The game as a player runs it: the dashpile executable in its own window on a private X
// server, its trace read while it plays, and real pointer events (xdotool) at the pixels the
// trace names.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace apptest {

class WindowGame {
 public:
  using Json = nlohmann::json;

  // The X server shared by the tests of this program: started on first use. False, with the
  // reason, when none can be started at all.
  static bool Server(std::string& error);

  ~WindowGame();

  // Starts dashpile in a window (540×960) with its own store, event log and trace under a
  // fresh folder named `name`, plus `args`. False with `error` when the window does not come up.
  // `env` adds NAME=VALUE settings to the game's environment (its installation settings).
  bool Launch(const std::string& name, const std::vector<std::string>& args, std::string& error,
              const std::vector<std::string>& env = {});
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path StorePath() const { return folder_ / "save.db"; }

  // Reads what the game has written since the last call; the newest whole line (null before
  // the first one).
  const Json& Latest();
  // Waits up to `seconds` of real time for a line for which `done` holds: that line, or null.
  Json WaitFor(const std::function<bool(const Json&)>& done, double seconds);
  // Every line read so far.
  const std::vector<Json>& Lines() const { return lines_; }

  // Real pointer events on the window; `at` in screen pixels from the bottom left, as the
  // trace gives them. False when xdotool fails.
  bool Click(engine::Vec2 at);
  bool PressAndHold(engine::Vec2 at);
  bool Release();

  // Closes the window as its close button does and waits for the game to end: its exit code
  // (-1 when it had to be killed).
  int Close();
  // What the game printed.
  std::string Output() const;

  static constexpr int kWidth = 540, kHeight = 960;

 private:
  bool Pointer(engine::Vec2 at, const std::string& action);
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
  size_t readTo_ = 0;
  std::vector<Json> lines_;
  Json none_;
};

// The centre (`x`, `y`) of the first button in a trace line's `ui.buttons` whose `operation` is
// `operation`; false when no such button is visible.
bool ButtonCentre(const nlohmann::json& line, const std::string& operation, engine::Vec2& at);
// The active panel's name in a trace line ("" when it has none).
std::string PanelOf(const nlohmann::json& line);

}  // namespace apptest
