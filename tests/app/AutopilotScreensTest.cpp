// The autopilot's hand on the screens, on a small scene of bare panels: it presses buttons as a
// finger does (so what lies on top decides), starts the run off the title's buttons, says no
// thanks to a continue it cannot pay, waits for the result's buttons, goes on from the prize
// panel without the video, backs out of a sub-screen, reports a panel with no way on, and
// closes a rewarded video only once it has run to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/Autopilot.h"
#include "app/AutopilotScreens.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Trace.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServiceHub.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "screens/UIManager.h"
#include "tests/support/TempDir.h"

namespace apptest {

// Plays the flow's part in this scene: the buttons call its methods by the operations' names,
// and it switches panels as the game would.
class ScreensStandIn : public engine::Component {
 public:
  std::vector<std::string> calls;
  std::vector<engine::Vec2> startPresses;  // where the presses that started a run went down

  game::UIManager& Ui() { return *GetWorld().FindFirst<game::UIManager>(true); }
  void Note(const char* op, engine::Object* next) {
    calls.push_back(op);
    if (next) Ui().SelectUI(next);
  }
  void PlayEndlessMode() { Note("PlayEndlessMode", Ui().inGameUI); }
  void NoThanks() { Note("NoThanks", nullptr); }
  void SaveMeCoin() { Note("SaveMeCoin", Ui().inGameUI); }
  void Restart() { Note("Restart", Ui().mainUI); }
  void LoseIt() { Note("LoseIt", Ui().mainUI); }
  void RequestReward() { Note("RequestReward", nullptr); }
  void BackToEXScene() { Note("BackToEXScene", Ui().mainUI); }
  void Play() { Note("Play", nullptr); }  // a resume that does not resume
  void Gain2XGold() { Note("Gain2XGold", nullptr); }
  void GainOriginalGold() {
    Note("GainOriginalGold", nullptr);
    GetWorld().Find("Canvas/Offline")->SetActive(false);
  }
  void Update() override {
    engine::Input& in = GetInput();
    if (Ui().mainUI->ActiveInHierarchy() && in.PointerWentDown() &&
        !engine::IsUiControlSelected(GetWorld())) {
      startPresses.push_back(in.PointerPosition());
      Note("BeginGame", Ui().inGameUI);
    }
  }
  static void Fields(engine::FieldList<ScreensStandIn>& f) {
    f.Method("PlayEndlessMode", &ScreensStandIn::PlayEndlessMode);
    f.Method("NoThanks", &ScreensStandIn::NoThanks);
    f.Method("SaveMeCoin", &ScreensStandIn::SaveMeCoin);
    f.Method("Restart", &ScreensStandIn::Restart);
    f.Method("LoseIt", &ScreensStandIn::LoseIt);
    f.Method("RequestReward", &ScreensStandIn::RequestReward);
    f.Method("BackToEXScene", &ScreensStandIn::BackToEXScene);
    f.Method("Play", &ScreensStandIn::Play);
    f.Method("Gain2XGold", &ScreensStandIn::Gain2XGold);
    f.Method("GainOriginalGold", &ScreensStandIn::GainOriginalGold);
  }
};

DASHPILE_COMPONENT(ScreensStandIn)

}  // namespace apptest

namespace {

using Json = nlohmann::json;
using app::AutopilotScreens;
using apptest::ScreensStandIn;

constexpr float kFrame = 1 / 60.0f;

// A button of w×h reference pixels centred at (x, y) from the bottom left of 540×960.
Json Button(const std::string& name, const char* operation, float x, float y, float w = 200,
            float h = 90) {
  return {{"name", name},
          {"components", Json::array({{{"type", "RectTransform"},
                                       {"anchorMin", {x / 540, y / 960}},
                                       {"anchorMax", {x / 540, y / 960}},
                                       {"sizeDelta", {w, h}}},
                                      {{"type", "Image"}, {"color", {0.2, 0.6, 1, 1}}},
                                      {{"type", "Button"},
                                       {"onClick", Json::array({{{"target", "Stand"},
                                                                 {"component", "ScreensStandIn"},
                                                                 {"method", operation}}})}}})}};
}

Json Panel(const std::string& name, Json buttons) {
  return {{"name", name},
          {"active", false},
          {"components", Json::array({{{"type", "RectTransform"},
                                       {"anchorMin", {0, 0}},
                                       {"anchorMax", {1, 1}},
                                       {"sizeDelta", {0, 0}}}})},
          {"children", std::move(buttons)}};
}

// The title's endless button lies where a thumb rests (the autopilot's first choice of spot);
// on the prize panel the unlock button is drawn over the next button.
Json TinyScene() {
  Json panels = Json::array(
      {Panel("Title", Json::array({Button("Endless", "PlayEndlessMode", 270, 288, 300, 120)})),
       Panel("InGame", Json::array()),
       Panel("SaveMe", Json::array({Button("Continue", "SaveMeCoin", 270, 500),
                                    Button("NoThanks", "NoThanks", 270, 300)})),
       Panel("Result", Json::array({Button("Restart", "Restart", 270, 200)})),
       Panel("Prize", Json::array({Button("Next", "Restart", 270, 300),
                                   Button("Unlock", "RequestReward", 270, 300, 260, 120),
                                   Button("LetItGo", "LoseIt", 270, 150)})),
       Panel("Garage", Json::array({Button("Back", "BackToEXScene", 80, 900, 120, 80)})),
       Panel("Coin", Json::array()),
       Panel("Pause", Json::array({Button("Resume", "Play", 270, 480)})),
       // A modal card over the panels: a backdrop that takes every tap, and its two choices.
       Panel("Offline", Json::array({{{"name", "Blocker"},
                                      {"components", Json::array({{{"type", "RectTransform"},
                                                                   {"anchorMin", {0, 0}},
                                                                   {"anchorMax", {1, 1}},
                                                                   {"sizeDelta", {0, 0}}},
                                                                  {{"type", "Button"}}})}},
                                     Button("Collect", "Gain2XGold", 270, 500),
                                     Button("Plain", "GainOriginalGold", 270, 350)}))});
  // The UIManager only names the panels here: it stays switched off.
  Json ui = {
      {"type", "UIManager"},         {"mainUI", "Canvas/Title"},    {"inGameUI", "Canvas/InGame"},
      {"saveMeUI", "Canvas/SaveMe"}, {"resultUI", "Canvas/Result"}, {"prizeUI", "Canvas/Prize"},
      {"garageUI", "Canvas/Garage"}, {"coinUI", "Canvas/Coin"},     {"pauseUI", "Canvas/Pause"}};
  return {{"name", "Screens"},
          {"objects",
           Json::array(
               {{{"name", "Stand"}, {"components", Json::array({{{"type", "ScreensStandIn"}}})}},
                {{"name", "Screens"}, {"active", false}, {"components", Json::array({ui})}},
                {{"name", "Canvas"},
                 {"components",
                  Json::array({{{"type", "Canvas"}, {"referenceResolution", {540, 960}}}})},
                 {"children", panels}}})}};
}

// A player's own finger, fed before the autopilot: presses once when asked.
struct Finger : engine::InputSource {
  bool pressNext = false;
  void Feed(long, engine::Input& input) override {
    if (std::exchange(pressNext, false)) input.PressPointer({100, 100});
  }
};

struct Screens {
  engine::World world;
  Finger finger;
  std::unique_ptr<app::Autopilot> pilot;
  ScreensStandIn* stand = nullptr;
  game::UIManager* ui = nullptr;

  Screens() {
    const auto path = (testsupport::TempDir() / "screens.json").string();
    std::ofstream(path) << TinyScene().dump();
    world.LoadSceneFile(path);
    stand = world.FindFirst<ScreensStandIn>();
    ui = world.FindFirst<game::UIManager>(true);
    ui->SelectUI(ui->mainUI);
    pilot = std::make_unique<app::Autopilot>(world, &finger);
    world.SetInputSource(pilot.get());
  }
  ~Screens() { world.SetInputSource(nullptr); }
  const AutopilotScreens& Record() const { return pilot->Screens(); }
  void Run(double seconds) {
    const double end = world.GetTime().realtimeSinceStartup + seconds - 1e-6;
    while (world.GetTime().realtimeSinceStartup < end) world.Frame(kFrame);
  }
  // Runs until the stand-in was called `op` (true) or the time is out.
  bool RunUntilCalled(const std::string& op, double seconds = 5) {
    for (int f = 0; f < int(seconds * 60); ++f) {
      if (Called(op)) return true;
      world.Frame(kFrame);
    }
    return Called(op);
  }
  bool Called(const std::string& op) const {
    return std::find(stand->calls.begin(), stand->calls.end(), op) != stand->calls.end();
  }
  // Shows `panel` as the game would, with the run already started.
  void StartAndShow(engine::Object* panel) {
    ASSERT_TRUE(RunUntilCalled("BeginGame"));
    world.Frame(kFrame);
    ui->SelectUI(panel);
  }
};

TEST(AutopilotScreens, StartsTheRunWithATapBesideTheTitlesButtons) {
  Screens s;
  s.Run(AutopilotScreens::kLookSeconds * 0.9);
  EXPECT_TRUE(s.Record().Taps().empty()) << "it tapped before the panel was looked at";
  ASSERT_TRUE(s.RunUntilCalled("BeginGame"));
  EXPECT_EQ(s.stand->calls, std::vector<std::string>{"BeginGame"}) << "the endless button took it";
  ASSERT_EQ(s.stand->startPresses.size(), 1u);
  const engine::UiRect endless = engine::ScreenRectOf(*s.world.Find("Canvas/Title/Endless"));
  EXPECT_FALSE(endless.Contains(s.stand->startPresses[0]));
  EXPECT_EQ(s.Record().Taps().at(0).panel, "mainUI");
  s.Run(0.5);
  EXPECT_EQ(s.Record().RunsStarted(), 1);
  EXPECT_EQ(s.Record().Panel(), "inGameUI");
  EXPECT_FALSE(s.world.GetInput().RawPointerHeld()) << "the tap was not let go";
}

TEST(AutopilotScreens, AnswersACardOverTheTitleBeforeItStarts) {
  Screens s;
  s.world.Find("Canvas/Offline")->SetActive(true);
  ASSERT_TRUE(s.RunUntilCalled("BeginGame"));
  EXPECT_EQ(s.stand->calls, (std::vector<std::string>{"GainOriginalGold", "BeginGame"}));
  EXPECT_EQ(s.Record().PanelsSeen(), (std::vector<std::string>{"Offline", "mainUI"}));
  EXPECT_EQ(s.Record().Taps().at(0).button, "Plain");
}

TEST(AutopilotScreens, LiftsTheDrivingFingerAndSaysNoThanksToAContinueItCannotPay) {
  Screens s;
  ASSERT_TRUE(s.RunUntilCalled("BeginGame"));
  s.Run(0.5);
  s.finger.pressNext = true;  // the finger on the glass when the car crashes
  s.world.Frame(kFrame);
  ASSERT_TRUE(s.world.GetInput().RawPointerHeld());
  s.ui->SelectUI(s.ui->saveMeUI);
  s.world.Frame(kFrame);
  EXPECT_FALSE(s.world.GetInput().RawPointerHeld()) << "the driving finger stayed down";
  s.Run(AutopilotScreens::kOfferLookSeconds - 0.05);
  EXPECT_EQ(s.stand->calls, std::vector<std::string>{"BeginGame"}) << "answered without a look";
  s.Run(0.3);
  EXPECT_EQ(s.stand->calls, (std::vector<std::string>{"BeginGame", "NoThanks"}));
  // Once is enough: the offer stays until the result replaces it.
  s.Run(10);
  EXPECT_EQ(std::count(s.stand->calls.begin(), s.stand->calls.end(), "NoThanks"), 1);
  EXPECT_TRUE(s.Record().DeadEnds().empty());
}

TEST(AutopilotScreens, WaitsForTheResultsButtonsAndReportsThemMissing) {
  Screens s;
  s.StartAndShow(s.ui->resultUI);
  s.Run(AutopilotScreens::kStuckSeconds - 1);
  EXPECT_FALSE(s.Called("Restart")) << "it pressed a button before the result showed them";
  EXPECT_TRUE(s.Record().DeadEnds().empty());
  s.Run(2);
  ASSERT_EQ(s.Record().DeadEnds().size(), 1u);
  EXPECT_EQ(s.Record().DeadEnds()[0].panel, "resultUI");
  EXPECT_EQ(s.Record().DeadEnds()[0].why, "the result's buttons never came");
  ASSERT_EQ(s.Record().Results().size(), 1u);
}

TEST(AutopilotScreens, PressesOnlyWhatAFingerReaches) {
  // The prize panel's next button lies under the unlock button: the finger lands on the
  // unlock, which the autopilot never takes, so it lets the prize go.
  Screens s;
  s.StartAndShow(s.ui->prizeUI);
  ASSERT_TRUE(s.RunUntilCalled("LoseIt"));
  EXPECT_FALSE(s.Called("RequestReward"));
  EXPECT_FALSE(s.Called("Restart"));
  const auto& tap = s.Record().Taps().back();
  EXPECT_EQ(tap.button, "LetItGo");
  EXPECT_EQ(tap.operation, "LoseIt");
  EXPECT_NEAR(tap.at.x, 270, 1);
  EXPECT_NEAR(tap.at.y, 150, 1);
}

TEST(AutopilotScreens, BacksOutOfASubScreen) {
  Screens s;
  s.StartAndShow(s.ui->garageUI);
  ASSERT_TRUE(s.RunUntilCalled("BackToEXScene"));
  s.Run(0.5);
  EXPECT_EQ(s.Record().Panel(), "mainUI");
  const auto& seen = s.Record().PanelsSeen();
  EXPECT_EQ(seen, (std::vector<std::string>{"mainUI", "inGameUI", "garageUI"}));
}

TEST(AutopilotScreens, TriesATapThatChangedNothingAgainNowAndThenAndReportsIt) {
  Screens s;
  s.StartAndShow(s.ui->pauseUI);
  const auto plays = [&] {
    return std::count(s.stand->calls.begin(), s.stand->calls.end(), "Play");
  };
  s.Run(AutopilotScreens::kLookSeconds + 0.2);
  EXPECT_EQ(plays(), 1);
  s.Run(2.5);
  EXPECT_EQ(plays(), 1) << "tapped again at once";
  s.Run(1);
  EXPECT_EQ(plays(), 2);
  EXPECT_TRUE(s.Record().DeadEnds().empty());
  s.Run(AutopilotScreens::kStuckSeconds);
  ASSERT_EQ(s.Record().DeadEnds().size(), 1u);
  EXPECT_EQ(s.Record().DeadEnds()[0].panel, "pauseUI");
  EXPECT_EQ(s.Record().DeadEnds()[0].why, "a tap on Resume (Play) did nothing");
}

TEST(AutopilotScreens, ReportsAPanelWithNoWayOnOnceWithItsFrame) {
  Screens s;
  s.StartAndShow(s.ui->coinUI);
  const long shownAt = s.world.GetTime().frameCount;
  s.Run(AutopilotScreens::kStuckSeconds + 10);
  ASSERT_EQ(s.Record().DeadEnds().size(), 1u);
  const auto& d = s.Record().DeadEnds()[0];
  EXPECT_EQ(d.panel, "coinUI");
  EXPECT_EQ(d.why, "no button can be pressed");
  EXPECT_NEAR(double(d.frame - shownAt), AutopilotScreens::kStuckSeconds * 60, 2);
  const Json line = engine::TraceLine(s.world);
  EXPECT_EQ(line["autopilot"]["panel"], "coinUI");
  EXPECT_EQ(line["autopilot"]["deadEnds"], 1);
  EXPECT_EQ(line["autopilot"]["lastDeadEnd"]["frame"], d.frame);
}

TEST(AutopilotScreens, ClosesARewardedVideoOnlyOnceItHasRunToItsEnd) {
  Screens s;
  s.ui->SelectUI(s.ui->coinUI);  // a panel it leaves alone for a while
  engine::ServiceSettings settings;
  engine::ConfigureServices(s.world, settings);
  auto& ads = dynamic_cast<engine::LocalAdNetwork&>(engine::ServicesOf(s.world).Ads());
  int rewards = 0, hidden = 0;
  auto paid = ads.rewarded.rewardReceived.Subscribe([&](auto&&...) { ++rewards; });
  auto closed = ads.rewarded.hidden.Subscribe([&](auto&&...) { ++hidden; });
  ads.SetSdkKey("k");
  ads.InitializeSdk();
  s.Run(engine::LocalAdNetwork::kInitSeconds + 0.1);
  ads.LoadRewardedAd("unit");
  s.Run(engine::LocalAdNetwork::kLoadSeconds + 0.1);
  ASSERT_TRUE(ads.IsRewardedAdReady("unit"));
  ads.ShowRewardedAd("unit");
  s.Run(engine::LocalAdNetwork::kRewardedSeconds - 0.5);
  EXPECT_EQ(ads.Showing(), engine::AdShowing::Rewarded) << "closed before its end";
  EXPECT_TRUE(s.Record().Taps().empty()) << "the title was tapped through the ad";
  s.Run(AutopilotScreens::kLookSeconds + 1);
  EXPECT_EQ(ads.Showing(), engine::AdShowing::None);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(s.Record().AdsClosed(), 1);
  ASSERT_EQ(s.Record().Taps().size(), 1u);
  EXPECT_EQ(s.Record().Taps()[0].panel, "rewarded");
}

}  // namespace
