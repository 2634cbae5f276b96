#pragma once
// The game as it ships: the game scene with its panels, started the way the executable starts
// it (a save store in a file, the platform services, the seed, the level), and played frame by
// frame through the normal input path: a finger on the screen and the keys, as a player (or an
// input script) gives them. Scene reloads (restart, next level) happen as in the game; the
// accessors always answer for the scene loaded now.
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace app {
class Session;
class Autopilot;
}  // namespace app

namespace engine {
class Button;
}

namespace game {
class Shop;
class StageManager;
class UIManager;
class vehicleController;
}  // namespace game

namespace shipped {

// How a game starts: Start("name").Level(6).Gold(200).Set("vehicleController.life=1").
struct Start {
  explicit Start(std::string storeName) : name(std::move(storeName)) {}
  Start& Level(int l) { level = l; return *this; }
  Start& Seed(int s) { seed = s; return *this; }
  Start& Gold(long g) { return Store("Gold", g); }
  Start& Store(const std::string& key, long value) {
    store.emplace_back(key, value);
    return *this;
  }
  Start& Set(const std::string& setting) {
    settings.push_back(setting);
    return *this;
  }
  Start& Autopilot() { autopilot = true; return *this; }

  std::string name;  // names the save store, so tests do not share one
  int level = 0;     // 0: the level the store holds (1 on a fresh save)
  int seed = 0;
  std::vector<std::pair<std::string, long>> store;  // written before the scene loads
  std::vector<std::string> settings;                // --set TYPE.FIELD=VALUE
  bool autopilot = false;
};

class Game {
 public:
  explicit Game(const Start& start);
  ~Game();

  engine::World& World();
  long FrameNumber() const { return frame_; }

  // Runs frames; the queued input goes in at the start of each.
  void Frames(int n);
  // Runs frames until `done` holds after one (true) or `limit` frames have run (false).
  bool RunUntil(const std::function<bool()>& done, int limit);

  // The finger and the keys, applied at the start of the next frame.
  void Press(engine::Vec2 at);
  void Move(engine::Vec2 at);
  void Release();
  // Press, hold for a few frames, release at the same spot, and one frame more.
  void Tap(engine::Vec2 at);
  void TapButton(const engine::Button& button);
  void Key(engine::Key key);  // down for a frame, then up, and one frame more
  void LoseFocus();
  void GainFocus();
  void AdvanceClock(double seconds);  // time away, as an input script's clock line

  game::StageManager& Stage();
  game::UIManager& Ui();
  game::vehicleController& Car();
  game::Shop& Shop();
  // The name of the panel the UI manager shows ("" when none).
  std::string Panel();
  // Finds an object by its path in the scene; fails the test (throws) when it is not there.
  engine::Object& Object(const std::string& path);
  // The centre of an object's rect on the screen.
  engine::Vec2 CentreOf(const engine::Object& object);

  // Whole-number store value.
  long Stored(const std::string& key);
  // The lines the game logged.
  const std::vector<std::string>& LogLines() const { return log_->Lines(); }
  // The autopilot, when the game was started with it.
  const app::Autopilot* Pilot() const { return autopilot_.get(); }
  std::string StorePath() const { return storePath_; }

 private:
  class Finger;
  std::string storePath_;
  std::unique_ptr<engine::LogCapture> log_;  // the game's log lines, kept off the test output
  std::unique_ptr<app::Session> session_;
  std::unique_ptr<Finger> finger_;
  std::unique_ptr<app::Autopilot> autopilot_;
  long frame_ = 0;
};

}  // namespace shipped
