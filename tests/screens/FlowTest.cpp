// The screen flow: one panel at a time, the title tap, the continue offer, the result and its
// buttons, hearts, camera views, the continue countdown, the back key and the "ui" trace key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/Shop.h"
#include "engine/core/Trace.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/InGameUI.h"
#include "screens/SaveMeUI.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/FlowScenario.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

namespace {

namespace fs = flowscenario;
namespace vs = vehiclescenario;
using engine::Object;
using game::StageManager;
using game::UIManager;
using State = game::vehicleController::State;
using Panels = std::vector<std::string>;

// Loads the whole screen flow into a world and drives it as a player or a script would, then
// checks which panel is up and what the car, stage, shop and store hold. Input goes through a
// simulated finger and keys, or straight to the manager methods where a test needs one exact step.
// Crashes are not driven: a test sets the car to Crash or Dead and lets frames pass so that the
// flow reacts. Load has to come before any tap, key or panel check. Tests that compare several
// starts build further worlds of their own.
class Screens : public ::testing::Test {
 protected:
  // These are static members, shared by all worlds in the process, so values left by one test
  // would reach the next. The hints, for example, show only while their run count is low, and a
  // leftover score would change the gold of a result.
  void SetUp() override {
    StageManager::score = 0;
    StageManager::distanceScore = 0;
    StageManager::isResetScore = false;
    game::SaveMeUI::showReleaseFingerCount = 0;
    game::InGameUI::showReleaseFingerCount = 0;
  }
  // The finger and f are empty until this runs. Values the flow reads while starting, such as a
  // stored camera view or best score, have to be put in the store before the call.
  fs::Flow Load(const fs::FlowSpec& spec = {}) {
    finger = std::make_unique<vs::Finger>(world);
    f = fs::LoadFlow(world, spec);
    return f;
  }
  // Press and release each get a frame of their own, so a tap also moves the game's time on by two
  // frames.
  void Tap(engine::Vec2 at) {
    finger->Down(at);
    world.Frame(vs::kFrame);
    finger->Up();
    world.Frame(vs::kFrame);
  }
  void Key(engine::Key k) {
    finger->Key(k, true);
    world.Frame(vs::kFrame);
    finger->Key(k, false);
    world.Frame(vs::kFrame);
  }
  // Starts the run by a tap on the title panel.
  void Begin() {
    // A failed ASSERT leaves only this helper, not the test that called it, which then carries on
    // with a car that is not running.
    Tap(fs::kEmpty);
    ASSERT_EQ(f.car->currentState, State::Run);
  }
  // Lists every active panel, so comparing it with a single name also proves that no second panel
  // is left showing.
  Panels Shown() const { return fs::ActivePanels(*f.ui); }
  engine::Store& Store() { return engine::StoreOf(world); }

  engine::World world;
  std::unique_ptr<vs::Finger> finger;
  fs::Flow f;
};

TEST_F(Screens, ExactlyOnePanelIsShownAfterEverySwitch) {
  Load();
  EXPECT_EQ(Shown(), Panels{"MainUI"}) << "the set-up shows the title panel";
  // The manager reports the name of its field, mainUI, while Shown gives the name of the object,
  // MainUI.
  EXPECT_EQ(f.ui->SelectedPanelName(), "mainUI");
  Object* before = f.ui->selectedUI.Get();
  // The title panel comes last because it is already up at the start, so each step is a real
  // switch. It also makes PrizeUI the panel before the last one, which the check after the loop
  // relies on.
  for (auto* panel :
       {&f.ui->inGameUI, &f.ui->pauseUI, &f.ui->saveMeUI, &f.ui->resultUI, &f.ui->garageUI,
        &f.ui->winACarUI, &f.ui->coinUI, &f.ui->prizeUI, &f.ui->mainUI}) {
    f.ui->SelectUI(panel->Get());
    EXPECT_EQ(Shown(), Panels{(*panel)->Name()});
    EXPECT_EQ(f.ui->selectedUI.Get(), panel->Get());
    EXPECT_EQ(f.ui->PreviousUI(), before);
    before = panel->Get();
  }
  f.ui->BackToEXScene();
  EXPECT_EQ(Shown(), Panels{"PrizeUI"}) << "back returns to the panel before the last switch";
}

TEST_F(Screens, ATapOnATitleButtonDoesNotStartTheRunAndTheNextTapElsewhereDoes) {
  Load();
  Tap(fs::kViewButton);
  EXPECT_EQ(f.car->currentState, State::Ready) << "the button took the tap";
  EXPECT_EQ(Shown(), Panels{"MainUI"});
  // The view starts at 0, so one press gives 1. This tells a button that worked from a tap that
  // was merely swallowed.
  EXPECT_EQ(f.ui->CurrentView(), 1) << "the button did its own work";
  // Right after the click, a tap on no control starts the run.
  Tap(fs::kEmpty);
  EXPECT_EQ(f.car->currentState, State::Run);
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  EXPECT_EQ(world.GetTime().timeScale, 1);
}

TEST_F(Screens, TheContinueIsOfferedForTheFirstCrashOnlyAndNotOverTheCoinOrGiftScreens) {
  // Each case changes one condition of the first, which is the only one to get the offer: no
  // continue used yet, no overlay up and the end line not passed.
  struct Case {
    const char* what;
    int saveMeCount;
    const char* overlay;  // panel shown when the car crashes
    bool finished;
    bool offered;
  };
  for (const Case& c : {Case{"first crash", 0, nullptr, false, true},
                        Case{"continue already used", 1, nullptr, false, false},
                        Case{"over the coin panel", 0, "coinUI", false, false},
                        Case{"over the gift screen", 0, "winACarUI", false, false},
                        Case{"past the end line", 0, nullptr, true, false}}) {
    // A world for each case keeps the used continue, the open panel and the finished flag from
    // leaking into the next one.
    engine::World w;
    vs::Finger finger(w);
    fs::Flow g = fs::LoadFlow(w);
    g.stage->BeginGame();
    g.ui->SelectUI(g.ui->inGameUI.Get());
    w.Frame(vs::kFrame);
    g.stage->saveMeCount = c.saveMeCount;
    // The name is turned into a std::string for the comparison, since comparing two char pointers
    // would compare addresses and not letters.
    if (c.overlay)
      g.ui->SelectUI(c.overlay == std::string("coinUI") ? g.ui->coinUI.Get()
                                                        : g.ui->winACarUI.Get());
    g.car->isFinish = c.finished;
    g.car->SetState(State::Crash);
    w.Frame(vs::kFrame);
    EXPECT_EQ(g.ui->IsShown(g.ui->saveMeUI), c.offered) << c.what;
    // Holds for the refused cases too: without an offer the panel that was up has to stay, and
    // stay alone.
    EXPECT_EQ(fs::ActivePanels(*g.ui).size(), 1u) << c.what;
  }
}

TEST_F(Screens, APaidContinueGoesBackToTheRunAndTheNextCrashGoesStraightToTheResult) {
  Load();
  Begin();
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  ASSERT_EQ(Shown(), Panels{"SaveMeUI"});
  Tap(fs::kSaveMeCoin);
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  EXPECT_EQ(f.car->currentState, State::Run);
  EXPECT_EQ(f.shop->GetGold(), 0);
  EXPECT_FALSE(f.ui->saveMeCoinButton->ActiveSelf()) << "no second paid continue is offered";
  // A need of -1 stands for no further paid continue, and the text prints the raw number behind
  // the hidden button.
  EXPECT_EQ(f.ui->saveMeCoinText->text, "-1");
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  // With the continue used, the second crash changes no panel. The result waits until the car has
  // been Dead for more than 0.6 s, which the 0.7 s below covers.
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  f.car->SetState(State::Dead);
  vs::RunSeconds(world, 0.7f);
  EXPECT_EQ(Shown(), Panels{"ResultUI"});
}

TEST_F(Screens, TheResultOpensAfterDeadForMoreThan06sAndItsButtonsOneSecondLater) {
  Load();
  Begin();
  StageManager::score = 40;
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  // Declining matters for the timing: without it the result would also wait for the countdown, as
  // the next test shows.
  Tap(fs::kNoThanks);
  EXPECT_EQ(Shown(), Panels{"SaveMeUI"}) << "no-thanks leaves the offer up until the result";
  f.car->SetState(State::Dead);
  // The waits close in on both limits. 0.55 s is short of 0.6 and 0.65 s is past it; the buttons,
  // due at about 1.6 s, are still hidden at 1.55 s and up at 1.7 s.
  vs::RunSeconds(world, 0.55f);
  EXPECT_FALSE(f.ui->ResultOn());
  EXPECT_FALSE(f.ui->resultButtonUI->ActiveSelf());
  vs::RunSeconds(world, 0.1f);
  ASSERT_TRUE(f.ui->ResultOn());
  EXPECT_EQ(Shown(), Panels{"ResultUI"});
  EXPECT_FALSE(f.ui->resultButtonUI->ActiveSelf()) << "the buttons come a second later";
  EXPECT_EQ(f.shop->GetCurrentGold(), 40) << "the run's score is the result's gold";
  EXPECT_TRUE(f.ui->newBestScore->Owner().ActiveSelf()) << "40 beats a best of 0";
  vs::RunSeconds(world, 0.9f);
  EXPECT_FALSE(f.ui->ResultButtonsShown());
  vs::RunSeconds(world, 0.15f);
  EXPECT_TRUE(f.ui->resultButtonUI->ActiveSelf());
  // Long enough for a second pass of the sequence to show, which would add the score again and
  // give 80.
  vs::RunSeconds(world, 2);
  EXPECT_EQ(f.shop->GetCurrentGold(), 40) << "the result sequence runs once";
  EXPECT_EQ(Store().GetInt("RateDone"), 3) << "one game end";
}

TEST_F(Screens, ACarAtRestAtOnceLeavesTheContinueOfferItsWholeCountdown) {
  Load();
  Begin();
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  f.car->SetState(State::Dead);
  // 0.8 s is past the 0.6 s that opens the result in the test before. Here nobody declined, so the
  // unanswered offer holds it back until the countdown shows 0, which has happened by 2.1 s.
  vs::RunSeconds(world, 0.8f);
  EXPECT_EQ(Shown(), Panels{"SaveMeUI"}) << "the countdown still shows 1";
  EXPECT_FALSE(f.ui->ResultOn());
  vs::RunSeconds(world, 1.3f);
  EXPECT_EQ(Shown(), Panels{"ResultUI"}) << "once the countdown shows 0 the result comes";

  // A player who answers in time still gets the continue.
  engine::World w;
  vs::Finger finger(w);
  fs::Flow g = fs::LoadFlow(w);
  // Exactly the price of one continue.
  g.shop->SetGold(200);
  g.stage->BeginGame();
  g.ui->SelectUI(g.ui->inGameUI.Get());
  w.Frame(vs::kFrame);
  g.car->SetState(State::Crash);
  w.Frame(vs::kFrame);
  g.car->SetState(State::Dead);
  vs::RunSeconds(w, 0.8f);
  ASSERT_TRUE(g.ui->IsShown(g.ui->saveMeUI));
  // The car is already Dead here and not just crashed, so the continue has to bring it back to Run
  // from that state as well.
  g.stage->SaveMeCoin();
  EXPECT_TRUE(g.ui->IsShown(g.ui->inGameUI));
  EXPECT_EQ(g.car->currentState, State::Run);
}

// Every step of the run is a tap on what the trace offers: no panel is a dead end.
TEST_F(Screens, ARunIsPlayedThroughByTapsAloneAndTheNextRunStartsOnTheTitle) {
  Load();
  f.shop->SetGold(260);
  // Reads a fresh trace on every call, because the listed buttons change with the panel. It
  // returns false without tapping when the name is not offered, which lets the test also check
  // that a button is absent.
  auto tap = [&](const std::string& name) {
    const auto line = engine::TraceLine(world);
    for (const auto& b : line["ui"]["buttons"])
      if (b["name"] == name) {
        Tap({b["x"].get<float>(), b["y"].get<float>()});
        return true;
      }
    return false;
  };
  Begin();
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  ASSERT_TRUE(tap("SaveMeCoin"));
  EXPECT_EQ(f.car->currentState, State::Run);
  f.car->SetState(State::Dead);
  // The continue is already used, so Dead leads to the result after 0.6 s with no countdown to
  // wait for. The further 1.1 s make 1.8 s in all, past the second that the buttons take.
  vs::RunSeconds(world, 0.7f);
  EXPECT_FALSE(tap("Restart")) << "no button before its second is up";
  vs::RunSeconds(world, 1.1f);
  // Kept only to compare addresses. Restart brings a new StageManager, so the pointers in f belong
  // to the old run and the checks below look their objects up again.
  StageManager* old = f.stage;
  ASSERT_TRUE(tap("Restart"));
  world.Frame(vs::kFrame);
  auto* ui = world.FindFirst<UIManager>();
  ASSERT_NE(world.FindFirst<StageManager>(), old);
  EXPECT_EQ(fs::ActivePanels(*ui), Panels{"MainUI"});
  // The 260 gold less the 200 paid for the continue, carried over into the new run.
  EXPECT_EQ(world.FindFirst<game::Shop>()->GetGold(), 60);
}

TEST_F(Screens, HeartsShowTheLifeRoundedUp) {
  Load();
  // Any started heart counts as a whole one: 2.3 gives 3 and 0.5 gives 1, while 2.0 stays 2 and
  // only 0 shows none.
  for (auto [life, hearts] : {std::pair{3.0f, 3}, {2.3f, 3}, {2.0f, 2}, {0.5f, 1}, {0.0f, 0}}) {
    f.car->life = life;
    world.Frame(vs::kFrame);
    int on = 0;
    for (auto& h : f.ui->heart) on += h->ActiveSelf();
    EXPECT_EQ(on, hearts) << "life " << life;
    EXPECT_EQ(engine::TraceLine(world)["ui"]["hearts"], hearts);
  }
}

TEST_F(Screens, CameraViewsWrapAreStoredAndABadStoredViewIsReset) {
  engine::StoreOf(world).SetInt("CameraView", 2);
  Load();
  // Collects all active views, so one number in the result also means that the other views are
  // off.
  auto on = [&] {
    std::vector<int> out;
    for (size_t i = 0; i < f.ui->gameViews.size(); ++i)
      if (f.ui->gameViews[i]->ActiveSelf()) out.push_back(int(i));
    return out;
  };
  EXPECT_EQ(on(), std::vector<int>{2});
  // View 2 is the last, so the next one wraps round to 0. The V key then takes the same step from
  // 0 to 1, and both ways store the new view.
  f.ui->NextGameView();
  EXPECT_EQ(on(), std::vector<int>{0});
  EXPECT_EQ(Store().GetInt("CameraView"), 0);
  Key(engine::Key::V);
  EXPECT_EQ(on(), std::vector<int>{1});
  EXPECT_EQ(Store().GetInt("CameraView"), 1);

  engine::World again;
  // A number beyond the last view must not be used as an index. It falls back to 0, and the store
  // is corrected as well, so the bad value does not return at the next start.
  engine::StoreOf(again).SetInt("CameraView", 7);
  fs::Flow g = fs::LoadFlow(again);
  EXPECT_EQ(g.ui->CurrentView(), 0);
  EXPECT_EQ(engine::StoreOf(again).GetInt("CameraView"), 0);
  EXPECT_TRUE(g.ui->gameViews[0]->ActiveSelf());
  EXPECT_FALSE(g.ui->gameViews[2]->ActiveSelf());

  engine::World fresh;
  fs::LoadFlow(fresh);
  // Loading with nothing stored writes the key too, even if the view is never changed.
  EXPECT_TRUE(engine::StoreOf(fresh).HasKey("CameraView"));
}

TEST_F(Screens, TheContinueCountdownStopsAtZeroAndTheDragHintGoesThen) {
  Load();
  // Shown on its own: a crash would give way to the result before the count ran out.
  f.ui->SelectUI(f.ui->saveMeUI.Get());
  world.Frame(vs::kFrame);
  auto* countdown = f.ui->saveMeUI->GetComponent<game::SaveMeUI>();
  auto* text = world.Find("Screens/SaveMeUI/Timer")->GetComponent<engine::Text>();
  auto* ring = world.Find("Screens/SaveMeUI/Ring")->GetComponent<engine::Image>();
  Object* hint = world.Find("Screens/SaveMeUI/DragFly");
  // Starts at one frame because the frame above has already run on the countdown.
  float elapsed = vs::kFrame;
  std::vector<std::string> shown;
  while (elapsed < 6) {
    world.Frame(vs::kFrame);
    elapsed += vs::kFrame;
    // Only changes of the text are recorded. The list therefore shows the order of the values, and
    // a -1 or a jump back to 1 would add an entry.
    if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    // The time left falls below -4 during the loop, so the ring's fill has to be clamped and
    // cannot simply follow it.
    EXPECT_GE(ring->fillAmount, 0);
    EXPECT_LE(ring->fillAmount, 1);
    // Stops a little before two seconds, so the exact frame of the change to 0 does not matter.
    if (elapsed < 1.95f) {
      EXPECT_EQ(text->text, "1") << elapsed;
      EXPECT_TRUE(hint->ActiveSelf());
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "0"})) << "never below 0";
  EXPECT_LT(countdown->TimeLeft(), -4) << "the time itself runs on";
  EXPECT_FALSE(hint->ActiveSelf());
  EXPECT_EQ(engine::TraceLine(world)["ui"]["countdownShown"], 0);
}

TEST_F(Screens, SelectingTheContinuePanelRestartsItsCountdown) {
  fs::FlowSpec spec;
  spec.saveMe = {{"countTime", 3}};
  Load(spec);
  f.ui->SelectUI(f.ui->saveMeUI.Get());
  vs::RunSeconds(world, 1.5f);
  auto* countdown = f.ui->saveMeUI->GetComponent<game::SaveMeUI>();
  EXPECT_NEAR(countdown->TimeLeft(), 1.5f, 0.05f);
  f.ui->SelectUI(f.ui->coinUI.Get());
  f.ui->BackToEXScene();
  // No frame runs between the return and this check, so the value is the full 3 and not the 1.5
  // that was left. Going to the coin panel and back thus gives the player the whole time again.
  EXPECT_FLOAT_EQ(countdown->TimeLeft(), 3);
}

TEST_F(Screens, EscapePausesTheRunResumesFromPauseAndLeavesTheCoinPanel) {
  Load();
  Key(engine::Key::Escape);
  EXPECT_EQ(Shown(), Panels{"MainUI"}) << "nothing to go back to from the title";
  Begin();
  Key(engine::Key::Escape);
  EXPECT_EQ(Shown(), Panels{"PauseUI"});
  EXPECT_TRUE(f.stage->pause);
  // The world's frames still run at a time scale of 0, which is how the next Escape gets through.
  EXPECT_EQ(world.GetTime().timeScale, 0);
  Key(engine::Key::Escape);
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  EXPECT_FALSE(f.stage->pause);
  // The pause flag clears at once, but the time scale is checked only after this wait because
  // resuming has a countdown of its own. That countdown has to run while the game's time stands
  // still.
  vs::RunSeconds(world, 1.2f);
  EXPECT_EQ(world.GetTime().timeScale, 1) << "the resume countdown ran";

  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  f.ui->OnNeedCoin();
  EXPECT_EQ(Shown(), Panels{"CoinUI"});
  Key(engine::Key::Escape);
  EXPECT_EQ(Shown(), Panels{"SaveMeUI"});
  f.ui->OnNeedCoin();
  Tap(fs::kCoinBack);
  EXPECT_EQ(Shown(), Panels{"SaveMeUI"}) << "the coin panel's own way back";

  // Without a scene switcher the garage and gift panels go back like the coin panel.
  for (auto* panel : {&f.ui->garageUI, &f.ui->winACarUI}) {
    // The result panel is selected first so that there is a known panel to go back to, whichever
    // one the previous pass ended on.
    f.ui->SelectUI(f.ui->resultUI.Get());
    f.ui->SelectUI(panel->Get());
    Key(engine::Key::Escape);
    EXPECT_EQ(Shown(), Panels{"ResultUI"}) << (*panel)->Name();
  }
  Key(engine::Key::Escape);
  EXPECT_EQ(Shown(), Panels{"ResultUI"}) << "the result is left by its own buttons";
}

TEST_F(Screens, TheResumeButtonAloneGivesTheInGamePanelBack) {
  Load();
  Begin();
  finger->Key(engine::Key::Space, true);
  world.Frame(vs::kFrame);
  finger->Key(engine::Key::Space, false);
  ASSERT_EQ(Shown(), Panels{"PauseUI"});
  Tap(fs::kResume);
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  EXPECT_FALSE(f.stage->pause);
  // Pauses again by a direct call, now to leave by the general way back. That way has to clear the
  // pause as well as switch the panel, or the run would stay frozen behind the in-game panel.
  f.stage->Pause();
  f.ui->BackToEXScene();
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  EXPECT_FALSE(f.stage->pause) << "back from the pause panel resumes the run";
}

TEST_F(Screens, PauseOnlyFromTheInGamePanel) {
  Load();
  // Calls Pause directly, so the stage itself has to refuse by looking at the panel, whether or
  // not a pause button is on screen.
  f.stage->Pause();
  EXPECT_FALSE(f.stage->pause) << "title panel";
  Begin();
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  f.stage->Pause();
  EXPECT_FALSE(f.stage->pause) << "continue panel";
}

TEST_F(Screens, EndlessModeStartsARunWithoutEndLine) {
  Load();
  // A leftover score, to show that endless mode clears it as the run starts.
  StageManager::score = 12;
  f.ui->PlayEndlessMode();
  EXPECT_TRUE(f.stage->isEndless);
  EXPECT_EQ(f.car->currentState, State::Run);
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  EXPECT_FALSE(f.stage->endLine->ActiveSelf());
  EXPECT_EQ(StageManager::score, 0);
  EXPECT_TRUE(StageManager::isResetScore);
}

TEST_F(Screens, OnSaveMeCoinHidesThePayButtonOnlyForMinusOne) {
  Load();
  // Any price other than -1 keeps the button and is printed as it is. The call also brings up the
  // in-game panel, here straight from the title.
  f.ui->OnSaveMeCoin(400);
  EXPECT_TRUE(f.ui->saveMeCoinButton->ActiveSelf());
  EXPECT_EQ(f.ui->saveMeCoinText->text, "400");
  EXPECT_EQ(Shown(), Panels{"InGameUI"});
  f.ui->OnSaveMeCoin(-1);
  EXPECT_FALSE(f.ui->saveMeCoinButton->ActiveSelf());
}

TEST_F(Screens, TheTextsShowScoreBestAndGold) {
  Store().SetInt("BestScore2", 77);
  Load();
  f.car->SetState(State::Dead);  // the stage leaves the distance score alone then
  StageManager::score = 5;
  StageManager::distanceScore = 3;
  f.shop->SetGold(321);
  world.Frame(vs::kFrame);
  // The score text is the sum of both parts, 5 + 3.
  EXPECT_EQ(world.Find("Screens/Score")->GetComponent<engine::Text>()->text, "8");
  EXPECT_EQ(world.Find("Screens/Best")->GetComponent<engine::Text>()->text, "77");
  EXPECT_EQ(world.Find("Screens/Gold")->GetComponent<engine::Text>()->text, "321");
  EXPECT_EQ(world.Find("Screens/Price")->GetComponent<engine::Text>()->text, "200");
}

TEST_F(Screens, TheTraceNamesThePanelAndTheButtonsWhereATapHitsThem) {
  Load();
  Begin();
  f.car->SetState(State::Crash);
  world.Frame(vs::kFrame);
  // This is a copy of the trace, so pay, which refers into it, stays valid and unchanged after the
  // tap alters the screen.
  const auto ui = engine::TraceLine(world)["ui"];
  EXPECT_EQ(ui["panel"], "saveMeUI");
  EXPECT_TRUE(ui.contains("countdown"));
  EXPECT_FALSE(ui["resultOn"].get<bool>());
  ASSERT_EQ(ui["buttons"].size(), 2u);
  const auto& pay = ui["buttons"][0];
  EXPECT_EQ(pay["name"], "SaveMeCoin");
  EXPECT_EQ(pay["operation"], "SaveMeCoin");
  EXPECT_EQ(pay["calls"], nlohmann::json::array({"StageManager.SaveMeCoin"}));
  // A script taps where the trace says.
  Tap({pay["x"].get<float>(), pay["y"].get<float>()});
  EXPECT_EQ(f.stage->saveMeCount, 1);
  // The used continue shows here as -1, the same value that hides the pay button.
  EXPECT_EQ(engine::TraceLine(world)["stage"]["saveMeNeedCoin"], -1);
  EXPECT_EQ(engine::TraceLine(world)["ui"]["panel"], "inGameUI");
}

TEST_F(Screens, TheInGameArrowsFadeOverFiveShownSecondsAndHintsShowInTwoRunsAProcess) {
  // The counters for the hints are static, so three worlds in one process count as three runs.
  // SetUp has set them to 0, which makes the third run the first without hints.
  for (int run = 1; run <= 3; ++run) {
    engine::World w;
    vs::Finger finger(w);
    fs::Flow g = fs::LoadFlow(w);
    g.ui->SelectUI(g.ui->inGameUI.Get());
    w.Frame(vs::kFrame);
    Object* release = w.Find("Screens/InGameUI/ReleaseFinger");
    Object* drag = w.Find("Screens/InGameUI/DragFly");
    EXPECT_EQ(drag->ActiveSelf(), run <= 2) << "run " << run;
    EXPECT_EQ(release->ActiveSelf(), run <= 2) << "run " << run;
    if (run > 1) continue;
    auto* left = w.Find("Screens/InGameUI/Left")->GetComponent<engine::Image>();
    auto* right = w.Find("Screens/InGameUI/Right")->GetComponent<engine::Image>();
    vs::RunSeconds(w, 2.5f);
    // Half of the five seconds has passed, so the arrows are at half strength.
    EXPECT_NEAR(left->color.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(right->color.a, left->color.a);
    EXPECT_TRUE(release->ActiveSelf());
    g.ui->SelectUI(g.ui->pauseUI.Get());  // hidden time does not count
    vs::RunSeconds(w, 4);
    g.ui->SelectUI(g.ui->inGameUI.Get());
    // Shown time is now 2.5 + 0.6 = 3.1 s, just past the hint's three seconds. The arrows should
    // stand at about 1 - 3.1 / 5 = 0.38; had the four hidden seconds counted, they would be gone.
    // Two more seconds pass the five and bring them to 0.
    vs::RunSeconds(w, 0.6f);
    EXPECT_FALSE(release->ActiveSelf()) << "gone after 3 shown seconds";
    EXPECT_GT(left->color.a, 0.3f);
    vs::RunSeconds(w, 2);
    EXPECT_FLOAT_EQ(left->color.a, 0);
  }
}

}  // namespace
