/*
 * Works the game's panels between runs by tapping their buttons, and tells the driver each frame
 * whether the pointer is taken. Feed finds the active panel and any card over it, and SeePanel
 * notes a change before anything is pressed. A tap in progress comes next, then platform ads and
 * the review dialog, then the card, and last the panel itself through OnPanel. A tap spans frames:
 * Press puts the finger down and HoldTap lifts it. panelSince_, readySince_ and answered_ belong
 * to one showing of a panel and pace its taps, retries and dead-end report.
 */
#include "app/AutopilotScreens.h"

#include <algorithm>
#include <array>

#include "economy/Shop.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/services/AdMediation.h"
#include "engine/services/InAppReview.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ReviewDialog.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"

namespace app {

namespace {

using Panels = engine::Ref<engine::Object> game::UIManager::*;

struct NamedPanel {
  const char* name;
  Panels field;
};

// Order matters: when two of these are active at once, the earlier entry is reported. Feed,
// SeePanel and OnPanel compare the names as strings, so a renamed entry must change there too.
// Buttons of a panel left out of the table are taken for an overlay card's.
constexpr std::array<NamedPanel, 9> kPanels{{{"mainUI", &game::UIManager::mainUI},
                                             {"inGameUI", &game::UIManager::inGameUI},
                                             {"pauseUI", &game::UIManager::pauseUI},
                                             {"saveMeUI", &game::UIManager::saveMeUI},
                                             {"resultUI", &game::UIManager::resultUI},
                                             {"garageUI", &game::UIManager::garageUI},
                                             {"winACarUI", &game::UIManager::winACarUI},
                                             {"coinUI", &game::UIManager::coinUI},
                                             {"prizeUI", &game::UIManager::prizeUI}}};

// A tap that changed nothing is tried again after this long.
constexpr double kRetrySeconds = 3;
// Where the title panel is tapped to start, as fractions of the screen, in order of choice:
// below the middle, where a thumb rests, then elsewhere.
constexpr std::array<engine::Vec2, 9> kEmptySpots{{{0.5f, 0.3f},
                                                   {0.5f, 0.45f},
                                                   {0.5f, 0.6f},
                                                   {0.25f, 0.4f},
                                                   {0.75f, 0.4f},
                                                   {0.5f, 0.15f},
                                                   {0.25f, 0.7f},
                                                   {0.75f, 0.7f},
                                                   {0.5f, 0.8f}}};

// Leaves *name untouched when no panel is active, so callers set it to an empty string first.
engine::Object* ActivePanel(const game::UIManager& ui, const char** name) {
  for (const NamedPanel& p : kPanels) {
    engine::Object* panel = (ui.*p.field).Get();
    if (panel && panel->ActiveInHierarchy()) {
      *name = p.name;
      return panel;
    }
  }
  return nullptr;
}

std::string Describe(const std::vector<PressableButton>& buttons) {
  if (buttons.empty()) return "no button can be pressed";
  std::string out = "its buttons call";
  for (const auto& b : buttons)
    out +=
        " " + (b.operation.empty() ? std::string("nothing") : b.operation) + " (" + b.object + ")";
  return out;
}

// The buttons among `buttons` that a finger could press now.
std::vector<PressableButton> Pressable(engine::World& world,
                                       const std::vector<engine::Button*>& buttons) {
  std::vector<PressableButton> out;
  for (engine::Button* b : buttons) {
    if (!b->IsInteractive()) continue;
    // The tap goes to the centre, so it alone decides: a button covered only at its edge still
    // counts.
    const engine::Vec2 centre = engine::ScreenRectOf(b->Owner()).Center();
    // Something drawn over the button would take the finger instead.
    if (engine::HitTestUi(world, centre) != b) continue;
    std::string operation;
    for (const auto& call : b->onClick.calls)
      if (call.target) {
        operation = call.method;
        break;
      }
    out.push_back({b, b->Owner().Name(), operation, centre});
  }
  return out;
}

// The object under a canvas that holds `o` (the card of a modal, say).
const engine::Object& TopUnderCanvas(const engine::Object& o) {
  // Climbs until the parent holds a Canvas or there is no parent: for Canvas > Card > Row > Button
  // it stops at Card.
  const engine::Object* top = &o;
  while (top->Parent() && !top->Parent()->GetComponent<engine::Canvas>()) top = top->Parent();
  return *top;
}

}  // namespace

std::vector<PressableButton> PressableButtons(engine::World& world, engine::Object& panel) {
  return Pressable(world, panel.GetComponentsInChildren<engine::Button>());
}

std::vector<PressableButton> OverlayButtons(engine::World& world, const game::UIManager& ui,
                                            std::string& overlay) {
  std::vector<engine::Button*> outside;
  for (engine::Button* b : world.FindAll<engine::Button>()) {
    bool inPanel = false;
    for (const NamedPanel& p : kPanels)
      if (const engine::Object* panel = (ui.*p.field).Get())
        inPanel = inPanel || b->Owner().IsDescendantOf(panel);
    if (!inPanel) outside.push_back(b);
  }
  auto out = Pressable(world, outside);
  overlay = out.empty() ? "" : TopUnderCanvas(out.front().button->Owner()).Name();
  return out;
}

const PressableButton* FirstWithOperation(const std::vector<PressableButton>& buttons,
                                          std::initializer_list<const char*> operations) {
  // The operations are the outer loop, so preference beats scene order: if Restart stands before
  // NextGame among the buttons, asking for {NextGame, Restart} gives NextGame. The result points
  // into `buttons`, so that vector must outlive it.
  for (const char* op : operations)
    for (const auto& b : buttons)
      if (b.operation == op) return &b;
  return nullptr;
}

game::UIManager* AutopilotScreens::Screens() const {
  // Kept once found; while there is none, each call searches again. The const_cast lets const
  // readers such as Panel fill the cache.
  if (ui_) return ui_.Get();
  auto* ui = world_.FindFirst<game::UIManager>(true);
  const_cast<AutopilotScreens*>(this)->ui_ = ui;
  return ui;
}

bool AutopilotScreens::HasScreens() const {
  return Screens() != nullptr;
}

std::string AutopilotScreens::Panel() const {
  const game::UIManager* ui = Screens();
  const char* name = "";
  if (ui) ActivePanel(*ui, &name);
  return name;
}

double AutopilotScreens::Now() const {
  return world_.GetTime().realtimeSinceStartup;
}

// With the name forgotten, the next scene's first panel is a new showing even if it has the same
// name, so SeePanel restarts its timers. resultSeen_ is cleared only here, which gives one
// recorded result per scene. A held tap is left for HoldTap to finish.
void AutopilotScreens::SceneUnloading() {
  panel_.clear();
  resultSeen_ = false;
}

void AutopilotScreens::Press(long frame, engine::Input& input, const std::string& panel,
                             const std::string& button, const std::string& operation,
                             engine::Vec2 at) {
  input.PressPointer(at);
  tapping_ = true;
  tapDown_ = lastTap_ = Now();
  tapAt_ = at;
  taps_.push_back({frame, panel, button, operation, at});
  engine::LogLine("autopilot: taps ", button, operation.empty() ? "" : " (" + operation + ")",
                  " on ", panel, " at ", int(at.x), ",", int(at.y));
}

// Lifts the finger on the first frame at least kHoldSeconds after the press. That frame returns
// true as well, which keeps the driver from pressing again in the frame of the release.
bool AutopilotScreens::HoldTap(engine::Input& input) {
  input.MovePointer(tapAt_);
  if (Now() - tapDown_ >= kHoldSeconds) {
    input.ReleasePointer();
    tapping_ = false;
  }
  return true;
}

// True means the frame is used up even if nothing was tapped: while an ad or the review dialog
// shows, the panels behind it must not be pressed.
bool AutopilotScreens::PlatformPanel(long frame, engine::Input& input) {
  engine::ServiceHub* hub = world_.FindSystem<engine::ServiceHub>();
  const engine::AdShowing ad = hub ? hub->Ads().Showing() : engine::AdShowing::None;
  const bool review = hub && hub->Review().Showing();
  if (ad == engine::AdShowing::None && !review) {
    coverSince_ = -1;
    return input.Covered();
  }
  if (coverSince_ < 0) {
    coverSince_ = Now();
    lastCoverTap_ = -1;
  }
  // Feed has already dealt with a tap of its own, so a pointer held here is another's, such as the
  // driver's.
  if (input.RawPointerHeld()) {
    input.ReleasePointer();
    return true;
  }
  if (!Looked(coverSince_) || (lastCoverTap_ >= 0 && Now() - lastCoverTap_ < 1)) return true;
  const engine::Vec2 screen = engine::ScreenSizeOf(world_);
  if (review) {
    lastCoverTap_ = Now();
    Press(frame, input, "review", "Not now", "",
          engine::ReviewDialog::ButtonRect(screen, 0).Center());
    return true;
  }
  // The desktop's ad network shows when its ad may be closed; a rewarded video pays only when
  // it has run to its end, so it is watched whole.
  const auto* local = dynamic_cast<const engine::LocalAdNetwork*>(&hub->Ads());
  // hub is not null here: without one, neither an ad nor a review is found and the function has
  // returned above. An ad network of another type offers no close button to aim at, so it waits.
  if (!local || !local->CanClose()) return true;
  if (ad == engine::AdShowing::Rewarded && local->SecondsLeft() > 0) return true;
  lastCoverTap_ = Now();
  ++adsClosed_;
  Press(frame, input, engine::AdShowingName(ad), "close", "",
        engine::LocalAdNetwork::CloseButtonRect(screen).Center());
  return true;
}

void AutopilotScreens::SeePanel(long frame, const std::string& panel) {
  if (panel == panel_) return;
  // Must run while panel_ still holds the old name. Returning to inGameUI from pauseUI or saveMeUI
  // is not a new run.
  if (panel == "inGameUI" && panel_ == "mainUI") ++runsStarted_;
  panel_ = panel;
  panelSince_ = Now();
  readySince_ = -1;
  answered_ = false;
  deadEndReported_ = false;
  if (std::find(panelsSeen_.begin(), panelsSeen_.end(), panel) == panelsSeen_.end())
    panelsSeen_.push_back(panel);
  // The score is read at first sight of the result; coming back to it from another panel in the
  // same scene records nothing more.
  if (panel == "resultUI" && !resultSeen_) {
    resultSeen_ = true;
    const game::UIManager* ui = Screens();
    const bool cleared = ui && ui->stageClear && ui->stageClear->ActiveInHierarchy();
    results_.push_back({frame, game::StageManager::score, cleared});
  }
}

// The time counts from when the panel appeared, not from the first failure, and one showing is
// reported once. Callers may go on calling and tapping after the report.
void AutopilotScreens::WatchForDeadEnd(long frame, const std::string& panel,
                                       const std::string& why) {
  if (deadEndReported_ || Now() - panelSince_ < kStuckSeconds) return;
  deadEndReported_ = true;
  deadEnds_.push_back({frame, panel, why});
  engine::LogLine("autopilot: no way on from ", panel.empty() ? "(no panel)" : panel, " at frame ",
                  frame, ": ", why);
}

bool AutopilotScreens::Feed(long frame, engine::Input& input) {
  game::UIManager* ui = Screens();
  const char* name = "";
  engine::Object* panel = ui ? ActivePanel(*ui, &name) : nullptr;
  // A card drawn over the panels (a modal) is answered first, as if it were a panel.
  std::string overlay;
  std::vector<PressableButton> overlayButtons;
  // Skipped during a run, so a button outside the panels cannot take the pointer from the driver.
  // With no active panel it still runs, since a card may stand alone.
  if (ui && std::string(name) != "inGameUI") overlayButtons = OverlayButtons(world_, *ui, overlay);
  // The card's name stands in for the panel's, so the card gets its own look time and answer; once
  // it goes, the panel below counts as newly shown.
  if (ui) SeePanel(frame, overlay.empty() ? name : overlay);
  // After SeePanel, so a panel that changes during the tap is timed from its start; before the
  // rest, so the finger is lifted whatever shows now.
  if (tapping_) return HoldTap(input);
  if (PlatformPanel(frame, input)) return true;
  if (!ui) return false;
  if (panel_ == "inGameUI") return false;
  // The finger that drove the car comes off the glass first.
  if (input.RawPointerHeld()) {
    input.ReleasePointer();
    return true;
  }
  if (!overlay.empty()) {
    // The offline gold: the plain amount (the doubled one costs a video).
    TapOneOf(frame, input, overlay, overlayButtons, {"GainOriginalGold"});
    return true;
  }
  if (!panel) {
    WatchForDeadEnd(frame, "", "no panel is shown");
    return true;
  }
  OnPanel(frame, input, *ui, *panel, panel_);
  return true;
}

void AutopilotScreens::OnPanel(long frame, engine::Input& input, game::UIManager& ui,
                               engine::Object& panel, const std::string& name) {
  if (name == "mainUI") {
    TapEmptySpot(frame, input, name);
    return;
  }
  if (name == "saveMeUI") {
    Continue(frame, input, panel);
    return;
  }
  const auto buttons = PressableButtons(world_, panel);
  if (name == "resultUI") {
    if (!ui.ResultButtonsShown()) {
      WatchForDeadEnd(frame, name, "the result's buttons never came");
      return;
    }
    // Set once per showing, so the look starts with the buttons and not the panel: if the panel
    // came at 10 s and its buttons at 12 s, the first tap is due at 12.8 s.
    if (readySince_ < 0) readySince_ = Now();
    if (!Looked(readySince_)) return;
    // This only sets the preference: if the favoured button cannot be pressed, the other one is
    // taken.
    const bool cleared = ui.stageClear && ui.stageClear->ActiveInHierarchy();
    if (cleared)
      TapOneOf(frame, input, name, buttons, {"NextGame", "Restart"});
    else
      TapOneOf(frame, input, name, buttons, {"Restart", "NextGame"});
  } else if (name == "pauseUI") {
    TapOneOf(frame, input, name, buttons, {"BackToEXScene", "Play"});
  } else if (name == "prizeUI") {
    // On, or let the prize go; never the unlock (a video).
    TapOneOf(frame, input, name, buttons,
             {"Next", "Restart", "NextGame", "ChangeToStageScene", "LoseIt"});
  } else {
    // A sub-screen the autopilot does not play: back out of it.
    TapOneOf(frame, input, name, buttons,
             {"LeaveSubPanel", "BackToEXScene", "ChangeToResultScene", "ChangeToStageScene"});
  }
}

bool AutopilotScreens::TimeToTap() const {
  const double ready = std::max(panelSince_, readySince_);
  if (!answered_) return Looked(ready);
  // Retries run from the last tap. With a first tap 0.8 s into the showing they fall near 3.8 s,
  // 6.8 s and so on; the one near 30.8 s is the first past kStuckSeconds, so it reports the dead
  // end.
  return Now() - lastTap_ >= kRetrySeconds;
}

void AutopilotScreens::TapEmptySpot(long frame, engine::Input& input, const std::string& panel) {
  if (!TimeToTap()) return;
  const engine::Vec2 screen = engine::ScreenSizeOf(world_);
  for (engine::Vec2 spot : kEmptySpots) {
    const engine::Vec2 at = spot * screen;
    if (engine::HitTestUi(world_, at)) continue;
    // Each retry goes through the spots from the start again, so the same spot is tapped as long
    // as no control covers it.
    if (answered_) WatchForDeadEnd(frame, panel, "a tap on an empty spot did not start the run");
    answered_ = true;
    Press(frame, input, panel, "(empty spot)", "", at);
    return;
  }
  WatchForDeadEnd(frame, panel, "no spot of the title panel is free of controls");
}

void AutopilotScreens::TapOneOf(long frame, engine::Input& input, const std::string& name,
                                const std::vector<PressableButton>& buttons,
                                std::initializer_list<const char*> operations) {
  if (!TimeToTap()) return;
  const PressableButton* b = FirstWithOperation(buttons, operations);
  // answered_ is left alone when nothing was tapped, so the buttons are checked again next frame
  // and one that becomes pressable later is still used.
  if (!b) {
    WatchForDeadEnd(frame, name, Describe(buttons));
    return;
  }
  // A tap that changed nothing is tried again; standing long enough, the panel is reported.
  if (answered_)
    WatchForDeadEnd(frame, name, "a tap on " + b->object + " (" + b->operation + ") did nothing");
  answered_ = true;
  Press(frame, input, name, b->object, b->operation, b->centre);
}

void AutopilotScreens::Continue(long frame, engine::Input& input, engine::Object& panel) {
  // The offer is answered once per showing and not retried; after that it only waits for the panel
  // to change.
  if (answered_) {
    WatchForDeadEnd(frame, "saveMeUI", "the result never replaced the continue offer");
    return;
  }
  // The offer lasts only until the car has come to rest: a quick glance, then the answer.
  if (Now() - panelSince_ < kOfferLookSeconds) return;
  const auto* shop = world_.FindFirst<game::Shop>();
  const auto* stage = world_.FindFirst<game::StageManager>();
  // No Shop means no gold, and no StageManager means a price of -1, which the test below turns
  // down. At a price of 100, 100 gold buys the continue and 99 does not.
  const int gold = shop ? shop->GetGold() : 0;
  const int price = stage ? stage->saveMeNeedCoin : -1;
  const auto buttons = PressableButtons(world_, panel);
  const PressableButton* b = nullptr;
  if (price > 0 && gold >= price) b = FirstWithOperation(buttons, {"SaveMeCoin"});
  if (!b) b = FirstWithOperation(buttons, {"NoThanks"});
  // With neither, the countdown runs out and the result comes by itself.
  answered_ = true;
  if (b) Press(frame, input, "saveMeUI", b->object, b->operation, b->centre);
}

namespace {

nlohmann::json DescribeAutopilot(engine::World& world) {
  const auto* pilot = world.FindSystem<AutopilotScreens>();
  if (!pilot) return nlohmann::json(nlohmann::json::value_t::discarded);
  // Most records go out as a count, with their last entry added below, so the trace stays short
  // over a long soak; panelsSeen can go whole because it holds each name once.
  nlohmann::json j{{"panel", pilot->Panel()},
                   {"runs", pilot->RunsStarted()},
                   {"results", pilot->Results().size()},
                   {"taps", pilot->Taps().size()},
                   {"adsClosed", pilot->AdsClosed()},
                   {"panelsSeen", pilot->PanelsSeen()},
                   {"deadEnds", pilot->DeadEnds().size()}};
  if (!pilot->Taps().empty()) {
    const auto& t = pilot->Taps().back();
    j["lastTap"] = {{"frame", t.frame},
                    {"panel", t.panel},
                    {"button", t.button},
                    {"operation", t.operation},
                    {"at", {t.at.x, t.at.y}}};
  }
  if (!pilot->Results().empty()) {
    const auto& r = pilot->Results().back();
    j["lastResult"] = {{"frame", r.frame}, {"score", r.score}, {"cleared", r.cleared}};
  }
  if (!pilot->DeadEnds().empty()) {
    const auto& d = pilot->DeadEnds().back();
    j["lastDeadEnd"] = {{"frame", d.frame}, {"panel", d.panel}, {"why", d.why}};
  }
  return j;
}

const engine::TraceKey autopilotKey("autopilot", DescribeAutopilot);

}  // namespace

}  // namespace app
