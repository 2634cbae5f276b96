/*
 * Starts a headless game session on a fresh save store and plays it at a fixed 60 frames per
 * second. Input calls only queue steps in the finger, and the world pulls them in as its frames
 * run. Tap, TapButton and Key also run the frames they need, while the other input calls take
 * effect only once the caller runs frames. Accessors look their object up again on each call, so
 * call them anew after a scene reload instead of keeping a reference.
 */
#include "tests/support/ShippedGame.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/Autopilot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "economy/Shop.h"
#include "engine/services/ServiceSettings.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/TempDir.h"
#include "vehicle/vehicleController.h"

namespace shipped {

namespace {

constexpr int kHoldFrames = 4;  // a tap's press lasts this many frames

// Throws with the name in `what` instead of returning null, so a test stops with a readable
// message.
template <class T>
T& Required(engine::World& world, const char* what) {
  T* t = world.FindFirst<T>();
  if (!t) throw std::runtime_error(std::string("the game scene has no ") + what);
  return *t;
}

}  // namespace

// What the test's finger and keys do, frame by frame: each frame takes the next queued step.
class Game::Finger : public engine::InputSource {
 public:
  using Step = std::function<void(engine::Input&)>;
  // The front entry belongs to the next frame; each entry holds that frame's steps in the order
  // they were added.
  std::deque<std::vector<Step>> frames;

  // The offset counts from the next frame to be fed, not from the end of the queue. Offsets 0 and
  // 4 on an empty queue make five entries, the middle three empty; two steps at offset 0 share one
  // frame.
  void Add(size_t frameOffset, Step step) {
    while (frames.size() <= frameOffset) frames.emplace_back();
    frames[frameOffset].push_back(std::move(step));
  }
  void Feed(long, engine::Input& input) override {
    if (frames.empty()) return;
    for (auto& step : frames.front()) step(input);
    frames.pop_front();
  }
  size_t Queued() const { return frames.size(); }
};

// The order matters: the settings file and the seeded store must be on disk before the session is
// made, and the input source can be set only once the session's world exists.
Game::Game(const Start& start)
    : log_(std::make_unique<engine::LogCapture>()), finger_(std::make_unique<Finger>()) {
  // An installed game has its ad network's key beside the save store.
  const std::filesystem::path folder = testsupport::TempDir() / "shipped";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // services are opened.
  std::ofstream(engine::SettingsPathFor(folder / "save.db")) << "ads.sdkKey = sk-shipped-test\n";
  storePath_ = (folder / (start.name + ".db")).string();
  // A store of the same name may remain from an earlier game in this process. Its journal goes
  // too, as it would not match the new store.
  std::filesystem::remove(storePath_);
  std::filesystem::remove(storePath_ + "-journal");
  app::Options options;
  options.headless = true;
  options.store = storePath_;
  options.seed = start.seed;
  options.level = start.level;
  options.audio = "none";
  options.analytics = storePath_ + ".events";
  for (const std::string& s : start.settings) {
    std::string error;
    auto setting = app::ParseFieldSetting(s, error);
    if (!setting) throw std::runtime_error(error);
    options.settings.push_back(*setting);
  }
  if (!start.store.empty()) {
    // The store is opened once before the session so the values are there when the scene wakes.
    engine::World scratch;
    // The scratch world uses the same options, hence the same file, and is destroyed at the end of
    // this block, before the session opens the store.
    app::OpenStoreAndServices(scratch, options);
    for (const auto& [key, value] : start.store) engine::StoreOf(scratch).SetInt(key, value);
  }
  session_ = std::make_unique<app::Session>(options);
  if (start.autopilot) {
    // The autopilot holds a plain pointer to the finger; finger_ is declared before autopilot_, so
    // it is destroyed after it.
    autopilot_ = std::make_unique<app::Autopilot>(World(), finger_.get());
    World().SetInputSource(autopilot_.get());
  } else {
    World().SetInputSource(finger_.get());
  }
}

Game::~Game() {
  // Members are destroyed in reverse order, so the autopilot and finger go before the session.
  // Clearing the source first keeps the world from holding a dangling pointer.
  if (session_) World().SetInputSource(nullptr);
}

engine::World& Game::World() {
  return session_->World();
}

void Game::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    World().Frame(1.0f / 60.0f);
    ++frame_;
  }
}

// The condition is tested only after a frame, so at least one frame runs even if it already holds.
// A limit of 0 returns false without calling it.
bool Game::RunUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    Frames(1);
    if (done()) return true;
  }
  return false;
}

void Game::Press(engine::Vec2 at) {
  finger_->Add(0, [at](engine::Input& in) { in.PressPointer(at); });
}

void Game::Move(engine::Vec2 at) {
  finger_->Add(0, [at](engine::Input& in) { in.MovePointer(at); });
}

void Game::Release() {
  finger_->Add(0, [](engine::Input& in) { in.ReleasePointer(); });
}

void Game::Tap(engine::Vec2 at) {
  finger_->Add(0, [at](engine::Input& in) { in.PressPointer(at); });
  finger_->Add(kHoldFrames, [](engine::Input& in) { in.ReleasePointer(); });
  // With an empty queue, the press goes in on frame 1 and the release on frame 5; frame 6 lets the
  // game react.
  Frames(kHoldFrames + 2);
}

void Game::TapButton(const engine::Button& button) {
  // The centre is taken once, before the frames run, so a button that is still moving is tapped
  // where it stood.
  Tap(CentreOf(button.Owner()));
}

void Game::Key(engine::Key key) {
  finger_->Add(0, [key](engine::Input& in) { in.PressKey(key); });
  finger_->Add(1, [key](engine::Input& in) { in.ReleaseKey(key); });
  Frames(3);
}

void Game::LoseFocus() {
  finger_->Add(0, [](engine::Input& in) { in.ChangeFocus(false); });
}

void Game::GainFocus() {
  finger_->Add(0, [](engine::Input& in) { in.ChangeFocus(true); });
}

void Game::AdvanceClock(double seconds) {
  finger_->Add(0, [seconds](engine::Input& in) { in.AdvanceClock(seconds); });
}

game::StageManager& Game::Stage() {
  return Required<game::StageManager>(World(), "StageManager");
}

game::UIManager& Game::Ui() {
  return Required<game::UIManager>(World(), "UIManager");
}

// The car in play, as the stage knows it (the shop's car templates carry the component too).
game::vehicleController& Game::Car() {
  game::vehicleController* car = Stage().playerCar.Get();
  if (!car) throw std::runtime_error("the stage has no car in play");
  return *car;
}

game::Shop& Game::Shop() {
  return Required<game::Shop>(World(), "Shop");
}

std::string Game::Panel() {
  return Ui().SelectedPanelName();
}

engine::Object& Game::Object(const std::string& path) {
  engine::Object* o = World().Find(path);
  if (!o) throw std::runtime_error("the game scene has no object '" + path + "'");
  return *o;
}

engine::Vec2 Game::CentreOf(const engine::Object& object) {
  return engine::ScreenRectOf(object).Center();
}

long Game::Stored(const std::string& key) {
  return long(engine::StoreOf(World()).GetInt(key));
}

}  // namespace shipped
