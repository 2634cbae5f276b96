#pragma once
// The autopilot's hand between runs. It reads which panel the scene's UIManager shows and
// presses that panel's buttons the way a finger does: down at the button's centre, held a
// moment, up at the same spot, through the same input calls as a touch screen, so the
// panels' own hit tests decide what each press does. On the title panel it taps a spot where
// no control lies to start the run; it takes the continue when the banked gold pays its price
// and says no thanks otherwise; it waits for the result's buttons and restarts, or goes on to
// the next level after a stage clear; on the prize panel it goes on or lets the prize go. It
// also closes the platform's full-screen panels: a house ad once it may be closed, a rewarded
// video only once it has run to its end, the review dialog with "Not now".
//
// It keeps a record for the trace ("autopilot" key) and for soak runs: runs started, results
// seen with their scores, the panels seen, the taps, and every panel it found no way on from.
// Every decision follows from the world and the frame clock, so a run is the same for a seed.
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {
class Button;
}

namespace game {
class UIManager;
}

namespace app {

// A button a finger could press now: visible, interactable and the topmost control at its
// centre.
struct PressableButton {
  engine::Button* button;
  std::string object;     // the button object's name
  std::string operation;  // the method its first wired call names ("" when none)
  engine::Vec2 centre;    // screen pixels, origin bottom left
};

// The pressable buttons under `panel`, in scene order.
std::vector<PressableButton> PressableButtons(engine::World& world, engine::Object& panel);
// The pressable buttons outside every panel of `ui`: a modal card drawn over the panels.
// `overlay` is named after the card's object (empty when there is none).
std::vector<PressableButton> OverlayButtons(engine::World& world, const game::UIManager& ui,
                                            std::string& overlay);

// The first of the preferred operations that one of `buttons` calls, or null.
const PressableButton* FirstWithOperation(const std::vector<PressableButton>& buttons,
                                          std::initializer_list<const char*> operations);

class AutopilotScreens : public engine::WorldSystem {
 public:
  // Real seconds.
  static constexpr double kLookSeconds = 0.8;       // a panel is looked at before it is tapped
  static constexpr double kOfferLookSeconds = 0.3;  // ... but the continue offer is brief
  static constexpr double kHoldSeconds = 0.1;       // a press lasts this long
  static constexpr double kStuckSeconds = 30;  // on one panel this long with no way on: a dead end

  struct Tap {
    long frame;
    std::string panel, button, operation;
    engine::Vec2 at;
  };
  struct Result {
    long frame;
    int score;
    bool cleared;  // the stage-clear marker was shown
  };
  struct DeadEnd {
    long frame;
    std::string panel, why;
  };

  explicit AutopilotScreens(engine::World& world) : world_(world) {}

  // At the start of a frame, before the driver. True when the screens have the pointer this
  // frame (a panel other than the run is up, a platform panel covers the screen, or a tap is
  // still held); false while a run is on or the scene has no screens, and the driver drives.
  bool Feed(long frame, engine::Input& input);
  void SceneUnloading() override;

  // The scene's screens are run by a UIManager (without one the driver starts by itself).
  bool HasScreens() const;
  // The UIManager field naming the active panel ("mainUI", ...), "" when there is none.
  std::string Panel() const;

  int RunsStarted() const { return runsStarted_; }
  const std::vector<Result>& Results() const { return results_; }
  const std::vector<std::string>& PanelsSeen() const { return panelsSeen_; }
  const std::vector<Tap>& Taps() const { return taps_; }
  const std::vector<DeadEnd>& DeadEnds() const { return deadEnds_; }
  int AdsClosed() const { return adsClosed_; }

 private:
  game::UIManager* Screens() const;
  double Now() const;
  void Press(long frame, engine::Input& input, const std::string& panel, const std::string& button,
             const std::string& operation, engine::Vec2 at);
  // A tap in progress: true while it holds the pointer.
  bool HoldTap(engine::Input& input);
  bool PlatformPanel(long frame, engine::Input& input);
  void SeePanel(long frame, const std::string& panel);
  void WatchForDeadEnd(long frame, const std::string& panel, const std::string& why);
  void OnPanel(long frame, engine::Input& input, game::UIManager& ui, engine::Object& panel,
               const std::string& name);
  void TapEmptySpot(long frame, engine::Input& input, const std::string& panel);
  void TapOneOf(long frame, engine::Input& input, const std::string& name,
                const std::vector<PressableButton>& buttons,
                std::initializer_list<const char*> operations);
  void Continue(long frame, engine::Input& input, engine::Object& panel);
  bool Looked(double since) const { return Now() - since >= kLookSeconds; }
  // The panel has been looked at (or a tap that changed nothing is due again).
  bool TimeToTap() const;

  engine::World& world_;
  engine::Ref<game::UIManager> ui_;
  // The tap being made.
  bool tapping_ = false;
  double tapDown_ = 0, lastTap_ = 0;
  engine::Vec2 tapAt_{0, 0};
  // The panel showing and since when; whether this showing has been answered.
  std::string panel_;
  double panelSince_ = 0;
  double readySince_ = -1;  // when the result's buttons came (or a platform panel opened)
  bool answered_ = false;
  bool resultSeen_ = false;
  bool deadEndReported_ = false;
  double coverSince_ = -1;
  double lastCoverTap_ = -1;

  int runsStarted_ = 0;
  int adsClosed_ = 0;
  std::vector<Result> results_;
  std::vector<std::string> panelsSeen_;
  std::vector<Tap> taps_;
  std::vector<DeadEnd> deadEnds_;
};

}  // namespace app
