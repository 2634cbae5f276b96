/*
 * Switches the game between its panels and carries a run from the title to the result. Panel
 * changes go through SelectUI, which also remembers the panel before, for the ways back. Update
 * polls the player's car: a crash may open the continue offer, and a car that stays dead opens the
 * result, which pays out the score and shows its buttons a little later. The flags resultOn and
 * isGameEnd make those last two steps happen once, while button handlers and keys feed into the
 * same state.
 */
#include "screens/UIManager.h"

#include <cmath>
#include <string>

#include "economy/CoinCasino.h"
#include "economy/Shop.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/SaveMeUI.h"
#include "stage/StageManager.h"

namespace game {

// The level time at which the result opened, written by CheckResult. It is static and can hold a
// value from an earlier scene, so CheckResultButtons asks for resultOn before using it.
float UIManager::adStartTime = 10000000;

namespace {

using State = vehicleController::State;

constexpr float kResultDelay = 0.6f;   // seconds Dead before the result opens
constexpr float kButtonsDelay = 1.0f;  // seconds after the result before its buttons show
constexpr float kHeartRoundUp = 0.99999f;
constexpr const char* kCameraView = "CameraView";

// A panel that another component shows its 3D content for: its way back goes through the
// scene switcher, which puts that content away again.
engine::Component* FindSceneSwitcher(engine::World& world) {
  // Matched by registered type name, so this code needs no header of that class. Without a
  // switcher in the scene, LeaveSubPanel falls back to the panel history.
  for (auto& root : world.Roots())
    for (auto* c : root->GetComponentsInChildren<engine::Component>())
      if (c->Type().name == "OtherScenes") return c;
  return nullptr;
}

// Runs a method that the component's type lists by name and tells whether it did; a null component
// or an unlisted name gives false, so the caller can take another way.
bool CallListed(engine::Component* c, std::string_view method) {
  const engine::MethodInfo* m = c ? c->Type().fields.FindMethod(method) : nullptr;
  if (!m) return false;
  m->call(*c);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- panels

void UIManager::SelectUI(engine::Object* selectUI) {
  // Posted before selectedUI changes, or both names would be the new panel's.
  engine::PostEvent(GetWorld(), "panel",
                    {{"from", PanelName(selectedUI.Get())}, {"to", PanelName(selectUI)}});
  // One step of history only: after title, garage and coins, just the garage is remembered. Going
  // back swaps the two, so a second way back returns to the coins.
  exSelectedUI = selectedUI;
  selectedUI = selectUI;
  // All panels go off before the chosen one goes on, so no two of them stay up together; a null
  // choice leaves none.
  for (auto* panel : {&mainUI, &inGameUI, &pauseUI, &saveMeUI, &resultUI, &garageUI, &winACarUI,
                      &coinUI, &prizeUI})
    if (*panel) (*panel)->SetActive(false);
  if (selectUI) selectUI->SetActive(true);
  // The offer's panel does not start its own countdown, so each selection must do it here; coming
  // back to the offer gives the full time again.
  if (selectUI && selectUI == saveMeUI.Get())
    if (auto* countdown = selectUI->GetComponent<SaveMeUI>()) countdown->Init();
}

// Asks the hierarchy rather than selectedUI: a selected panel under a hidden parent does not count
// as shown.
bool UIManager::IsShown(const engine::Ref<engine::Object>& panel) const {
  return panel && panel->ActiveInHierarchy();
}

std::string UIManager::SelectedPanelName() const {
  return PanelName(selectedUI.Get());
}

std::string UIManager::PanelName(const engine::Object* which) const {
  const std::pair<const char*, const engine::Ref<engine::Object>*> panels[] = {
      {"mainUI", &mainUI},       {"inGameUI", &inGameUI}, {"pauseUI", &pauseUI},
      {"saveMeUI", &saveMeUI},   {"resultUI", &resultUI}, {"garageUI", &garageUI},
      {"winACarUI", &winACarUI}, {"coinUI", &coinUI},     {"prizeUI", &prizeUI}};
  // An unset panel is skipped, so a null argument matches nothing and gives the empty name, as
  // does an object outside this table.
  for (const auto& [name, panel] : panels)
    if (*panel && panel->Get() == which) return name;
  return "";
}

void UIManager::SetShown(engine::Ref<engine::Object>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

engine::Store& UIManager::Store() {
  return engine::StoreOf(GetWorld());
}

// ---------------------------------------------------------------- set-up

void UIManager::Start() {
  // The casino and the result's buttons start hidden; CheckResult and CheckResultButtons bring
  // them out.
  if (coinCasino) coinCasino->Owner().SetActive(false);
  if (rank) rank->Owner().SetActive(false);
  SetShown(resultButtonUI, false);
  // The score is static and would otherwise carry over from the run before.
  StageManager::isResetScore = true;
  StageManager::score = 0;
  engine::World& world = GetWorld();
  shop = world.FindFirst<Shop>();
  SelectUI(mainUI.Get());
  if (!playerCar) playerCar = world.FindFirst<vehicleController>();
  stageManager = world.FindFirst<StageManager>();
  if (newBestScore) newBestScore->Owner().SetActive(false);
  if (!Store().HasKey(kCameraView)) Store().SetInt(kCameraView, 0);
  SelectGameView();
}

// ---------------------------------------------------------------- camera views

void UIManager::SelectGameView() {
  // The store decides, not currentView, so a caller that wants another view must write it there
  // first, as NextGameView does.
  currentView = int(Store().GetInt(kCameraView));
  for (auto& view : gameViews)
    if (view) view->SetActive(false);
  if (gameViews.empty()) return;
  // With three views a stored 3 is out of range: view 0 is taken and the store is corrected to
  // match.
  if (currentView < 0 || currentView >= int(gameViews.size())) {
    currentView = 0;
    Store().SetInt(kCameraView, 0);
  }
  if (auto& view = gameViews[size_t(currentView)]) view->SetActive(true);
}

void UIManager::NextGameView() {
  // An empty list would make the remainder below divide by zero. With three views, view 2 wraps
  // round to 0.
  if (gameViews.empty()) return;
  currentView = (currentView + 1) % int(gameViews.size());
  Store().SetInt(kCameraView, currentView);
  SelectGameView();
}

// ---------------------------------------------------------------- every frame

void UIManager::Update() {
  if (!playerCar) playerCar = GetWorld().FindFirst<vehicleController>();
  // The checks below use playerCar without testing it again. Until a car is found nothing here
  // runs, the start tap and the keys included.
  if (!playerCar) return;
  // Goes first because it refreshes the state that CheckResult reads; CheckResult in turn sets
  // what CheckResultButtons waits for.
  CheckCrash();
  if (rank) rank->text = std::to_string(playerCar->rank);
  CheckResult();
  CheckResultButtons();
  ShowHearts();
  ShowTexts();
  CheckStartTap();
  ReadKeys();
}

// The continue is offered for the first crash of a run only. Passing the end line puts the car
// in Crash too, but the level is won then: a paid continue would buy nothing.
void UIManager::CheckCrash() {
  const State now = playerCar->currentState;
  // Only a change of state counts, so each crash is considered once, as it begins: an offer held
  // back by an open panel is not made later in the same crash.
  if (now == state) return;
  state = now;
  if (now != State::Crash || playerCar->isFinish) return;
  if (IsShown(resultUI) || IsShown(saveMeUI) || IsShown(winACarUI) || IsShown(coinUI)) return;
  if (!stageManager || stageManager->saveMeCount != 0) return;
  SelectUI(saveMeUI.Get());
}

// The continue offer keeps its whole countdown, until it shows 0, unless it was declined: a car
// that comes to rest at once would otherwise take the offer away before a player could answer.
bool UIManager::OfferRunning() const {
  if (offerDeclined || !IsShown(saveMeUI)) return false;
  const auto* offer = saveMeUI->GetComponent<SaveMeUI>();
  // A panel without a countdown component counts as no offer, so it cannot hold the result back.
  return offer && offer->Shown() > 0;
}

void UIManager::CheckResult() {
  if (state != State::Dead || resultOn || !(playerCar->stateTime > kResultDelay)) return;
  if (OfferRunning()) return;
  if (stageManager) stageManager->EndSlowMotion();
  SelectUI(resultUI.Get());
  resultOn = true;
  const bool best = stageManager && stageManager->GameEnd();
  if (newBestScore) newBestScore->Owner().SetActive(best);
  // The payout is the score alone, while ShowTexts displays it with the distance added: a score of
  // 30 and a distance of 120 read 150 but pay 30 gold.
  engine::PostEvent(GetWorld(), "payout", {{"reason", "score"}, {"gold", StageManager::score}});
  if (shop) shop->GainCurrentGold(StageManager::score);
  // Taken before the interstitial is asked for, so the buttons' delay counts from the opening of
  // the result.
  adStartTime = float(GetTime().timeSinceLevelLoad);
  if (stageManager) stageManager->ShowInterstitial();
  if (coinCasino) {
    // The amount is set before the object goes active, so it is there for whatever the casino does
    // on activation.
    coinCasino->winCoin = StageManager::score;
    coinCasino->Owner().SetActive(true);
  }
}

void UIManager::CheckResultButtons() {
  if (isGameEnd || !IsShown(resultUI) || !resultOn) return;
  // A result opened at 12 seconds gets its buttons just after 13. If another panel has replaced
  // the result by then, they wait until it is back.
  if (!(GetTime().timeSinceLevelLoad > double(adStartTime) + kButtonsDelay)) return;
  SetShown(resultButtonUI, true);
  isGameEnd = true;
}

void UIManager::ShowHearts() {
  // A heart that is partly left counts as whole: life 1.2 becomes 2.19999 and shows two hearts,
  // while exactly 2 becomes 2.99999 and still shows two. Life of 0 or below shows none.
  const int shown = int(std::trunc(playerCar->life + kHeartRoundUp));
  for (size_t i = 0; i < heart.size(); ++i)
    if (heart[i]) heart[i]->SetActive(int(i) < shown);
}

void UIManager::ShowTexts() {
  const std::string score = std::to_string(StageManager::score + StageManager::distanceScore);
  for (auto* t : {&score1, &score2})
    if (*t) (*t)->text = score;
  // Read again each frame, so the text follows any write to the stored best.
  const std::string best = std::to_string(Store().GetInt(StageManager::kBestScore));
  for (auto* t : {&bestScore1, &bestScore2})
    if (*t) (*t)->text = best;
  if (coinText && shop) coinText->text = std::to_string(shop->GetGold());
}

// A press that begins on a control is the control's; the event system tells so only while
// the press lasts, so a button clicked before never keeps the next tap from starting the run.
void UIManager::CheckStartTap() {
  // Selecting the in-game panel below hides this one, so later presses of the same run stop here.
  if (!IsShown(mainUI)) return;
  const engine::Input& in = GetInput();
  if (!in.RawPointerWentDown() || in.Covered() || engine::IsUiControlSelected(GetWorld())) return;
  if (stageManager) stageManager->BeginGame();
  SelectUI(inGameUI.Get());
}

void UIManager::ReadKeys() {
  const engine::Input& in = GetInput();
  // A platform panel over the game takes these keys itself.
  if (in.Covered()) return;
  if (in.KeyWentDown(engine::Key::V)) NextGameView();
  if (in.KeyWentDown(engine::Key::Escape)) Back();
}

// ---------------------------------------------------------------- operations

void UIManager::ChangeToResultScene() {
  // Selects no panel: this plays the end sounds and shows the effect, and CheckResult opens the
  // result once the car has been dead long enough.
  auto* audio = Owner().GetComponent<engine::AudioSource>();
  if (audio) {
    for (auto* clip : {&gameOverSE, &gameOverSE2})
      if (*clip) audio->PlayOneShot(*clip);
    audio->volume = 1;
  }
  if (stageManager && stageManager->endLineEffect) stageManager->endLineEffect->SetActive(true);
  // A run that did not cross the end line, or has no car to tell, marks the score for a reset; a
  // cleared one leaves the flag as it was.
  if (!playerCar || !playerCar->isFinish) StageManager::isResetScore = true;
}

void UIManager::PlayEndlessMode() {
  if (stageManager) {
    // Set before the run begins, so that BeginGame already finds the endless mode on.
    stageManager->isEndless = true;
    stageManager->BeginGame();
  }
  SelectUI(inGameUI.Get());
  SetShown(levelModeUI, false);
  SetShown(endlessModeUI, true);
  if (stageManager && stageManager->endLine) stageManager->endLine->SetActive(false);
  StageManager::isResetScore = true;
  StageManager::score = 0;
}

// From the pause panel the way back is the resume: the stage restarts time with its countdown
// and gives the in-game panel back.
void UIManager::BackToEXScene() {
  // The stage must really be paused as well: a pause panel over a running stage goes back through
  // the panel history like the others.
  if (pauseUI && selectedUI == pauseUI && stageManager && stageManager->pause) {
    stageManager->Play();
    return;
  }
  if (exSelectedUI) SelectUI(exSelectedUI.Get());
}

void UIManager::NoThanks() {
  // Ends OfferRunning at once, so CheckResult need not wait for the countdown. The offer stays up
  // until the car has been dead for the result's delay.
  offerDeclined = true;
  ChangeToResultScene();
}

void UIManager::OnSaveMeFree() {
  // The end sounds that ChangeToResultScene plays come from this same source, and the run now goes
  // on.
  if (auto* audio = Owner().GetComponent<engine::AudioSource>()) audio->Stop();
  SelectUI(inGameUI.Get());
  SetShown(saveMeFreeButton, false);
}

void UIManager::OnSaveMeCoin(int newNeedCoin) {
  if (auto* audio = Owner().GetComponent<engine::AudioSource>()) audio->Stop();
  SelectUI(inGameUI.Get());
  if (saveMeCoinText) saveMeCoinText->text = std::to_string(newNeedCoin);
  // Only -1 takes the button away; any other price, 0 included, just changes the text.
  if (newNeedCoin == -1) SetShown(saveMeCoinButton, false);
}

void UIManager::OnFreeCoin() {
  if (auto* audio = Owner().GetComponent<engine::AudioSource>()) audio->Stop();
  // Both buttons go together, so coins taken through one cannot be taken again through the other.
  // The selected panel stays.
  SetShown(freeCoinButton, false);
  SetShown(freeCoinButton2, false);
}

void UIManager::OnNeedCoin() {
  // The panel left behind becomes the previous one, so Back leads to it again.
  SelectUI(coinUI.Get());
}

void UIManager::OnChangeTestStage() {
  if (!testStageText || !testStageSlider) return;
  char text[32];
  // The format drops trailing zeros: 12 reads "12" and 2.5 reads "2.5".
  std::snprintf(text, sizeof text, "%g", double(testStageSlider->value));
  testStageText->text = text;
}

void UIManager::StartTestStage() {
  // The fraction is cut off, so 7.8 stores level 7. Without a slider the stored level stays and
  // the stage still restarts.
  if (testStageSlider) Store().SetInt("Level", std::int64_t(testStageSlider->value));
  if (stageManager) stageManager->Restart();
}

void UIManager::Back() {
  // The title, continue, result and prize panels have no branch here, so Back does nothing on
  // them.
  if (IsShown(inGameUI)) {
    if (stageManager) stageManager->Pause();
  } else if (IsShown(pauseUI) || IsShown(coinUI)) {
    BackToEXScene();
  } else if (IsShown(garageUI) || IsShown(winACarUI)) {
    LeaveSubPanel();
  }
}

// The garage and the gift screen stand in front of their own 3D set: the scene switcher puts
// it away on the way back to the result, or starts the game scene afresh for the title panel.
void UIManager::LeaveSubPanel() {
  engine::Component* switcher = FindSceneSwitcher(GetWorld());
  const bool toResult = exSelectedUI && exSelectedUI == resultUI;
  // These names are looked up on the switcher; its ChangeToResultScene is not the method of the
  // same name in this class. If the call cannot be made, the panel history serves instead.
  if (switcher && CallListed(switcher, toResult ? "ChangeToResultScene" : "ChangeToStageScene"))
    return;
  BackToEXScene();
}

void UIManager::ShowStageClear() {
  SetShown(stageClear, true);
  SetShown(nextStageButton, true);
  SetShown(restartButton, false);
}

void UIManager::ShowLevel(int level) {
  if (currentLevel) currentLevel->text = std::to_string(level);
  if (nextLevel) nextLevel->text = std::to_string(level + 1);
}

// ---------------------------------------------------------------- field list

void UIManager::Fields(engine::FieldList<UIManager>& f) {
  using C = UIManager;
  f.Add("mainUI", &C::mainUI).Add("inGameUI", &C::inGameUI).Add("pauseUI", &C::pauseUI);
  f.Add("saveMeUI", &C::saveMeUI).Add("resultUI", &C::resultUI).Add("garageUI", &C::garageUI);
  f.Add("winACarUI", &C::winACarUI).Add("coinUI", &C::coinUI).Add("prizeUI", &C::prizeUI);
  f.Add("playerCar", &C::playerCar);
  f.Add("gameOverSE", &C::gameOverSE).Add("gameOverSE2", &C::gameOverSE2);
  f.Add("score1", &C::score1).Add("score2", &C::score2).Add("coinText", &C::coinText);
  f.Add("bestScore1", &C::bestScore1).Add("bestScore2", &C::bestScore2);
  f.Add("newBestScore", &C::newBestScore).Add("levelSlider", &C::levelSlider);
  f.Add("selectedUI", &C::selectedUI);
  f.Add("saveMeFreeButton", &C::saveMeFreeButton).Add("saveMeCoinButton", &C::saveMeCoinButton);
  f.Add("freeCoinButton", &C::freeCoinButton).Add("freeCoinButton2", &C::freeCoinButton2);
  f.Add("saveMeCoinText", &C::saveMeCoinText);
  f.Add("levelModeUI", &C::levelModeUI).Add("endlessModeUI", &C::endlessModeUI);
  f.Add("stageClear", &C::stageClear).Add("nextStageButton", &C::nextStageButton);
  f.Add("restartButton", &C::restartButton);
  f.Add("currentLevel", &C::currentLevel).Add("nextLevel", &C::nextLevel);
  f.Add("resultButtonUI", &C::resultButtonUI);
  f.Add("testStageText", &C::testStageText).Add("testStageSlider", &C::testStageSlider);
  f.Add("gameViews", &C::gameViews).Add("rank", &C::rank).Add("heart", &C::heart);
  f.Add("coinCasino", &C::coinCasino);
  // A method listed here can be found by name, as CallListed does on the switcher's type.
  // OnSaveMeCoin needs an argument and is not listed, so it takes a direct call.
  f.Method("SelectGameView", &C::SelectGameView).Method("NextGameView", &C::NextGameView);
  f.Method("ChangeToResultScene", &C::ChangeToResultScene);
  f.Method("PlayEndlessMode", &C::PlayEndlessMode).Method("BackToEXScene", &C::BackToEXScene);
  f.Method("NoThanks", &C::NoThanks).Method("OnSaveMeFree", &C::OnSaveMeFree);
  f.Method("OnFreeCoin", &C::OnFreeCoin).Method("OnNeedCoin", &C::OnNeedCoin);
  f.Method("OnChangeTestStage", &C::OnChangeTestStage);
  f.Method("StartTestStage", &C::StartTestStage).Method("Back", &C::Back);
  f.Method("LeaveSubPanel", &C::LeaveSubPanel);
}

DASHPILE_COMPONENT(UIManager)

}  // namespace game
