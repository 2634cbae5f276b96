/*
 * Surrounds the stage scene with a shop, camera views and a canvas of panels, loads the result and
 * hands back the objects a test steers. FlowScene starts from the finished stage JSON, points the
 * stage at the "Screens" object, then adds that object with its panels and buttons. Everything is
 * tied together by path, component and method strings, which the compiler cannot check. LoadFlow
 * runs one frame before it collects its pointers, and ActivePanels reports which panels are on at
 * that moment.
 */
#include "tests/support/FlowScenario.h"

#include "economy/Shop.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

namespace flowscenario {

namespace {

namespace cs = coursescenario;
namespace vs = vehiclescenario;

// Turns a centre in screen pixels from the bottom left into an offset from the middle of the
// 540x960 screen, by taking off half of each side. The view button at (270, 180) becomes (0,
// -300). The default height of 80 keeps the two continue buttons, 200 apart, from overlapping.
Json Rect(engine::Vec2 centre, engine::Vec2 size = {200, 80}) {
  return {{"type", "RectTransform"},
          {"anchoredPosition", {centre.x - 270, centre.y - 480}},
          {"sizeDelta", {size.x, size.y}}};
}

// Clicking makes one call, named by object path, component type and method. The targets passed in
// this scene start with a slash, unlike the paths in the component fields.
Json Button(const std::string& name, engine::Vec2 centre, const std::string& target,
            const std::string& component, const std::string& method) {
  return {{"name", name},
          {"components", Json::array({Rect(centre),
                                      {{"type", "Image"}},
                                      {{"type", "Button"},
                                       {"onClick", Json::array({{{"target", target},
                                                                 {"component", component},
                                                                 {"method", method}}})}}})}};
}

Json Text(const std::string& name) {
  return {{"name", name}, {"components", Json::array({{{"type", "Text"}}})}};
}

Json Panel(const std::string& name, Json children = Json::array(),
           Json components = Json::array()) {
  return {{"name", name}, {"components", components}, {"children", children}};
}

}  // namespace

Json FlowScene(const FlowSpec& spec) {
  Json scene = cs::StageScene(spec.stage);
  // The stage object carries a single component, its StageManager, so index 0 reaches it. This
  // happens after the stage overrides were merged, so a uiManager given among them is replaced.
  for (auto& o : scene["objects"])
    if (o.value("name", "") == "Stage") o["components"][0]["uiManager"] = "Screens";

  Json views = Json::array(), viewRefs = Json::array();
  // Each view is added with its path in the same pass, so the references keep the order of the
  // objects. A count of 0 leaves both arrays empty.
  for (int i = 0; i < spec.views; ++i) {
    views.push_back({{"name", "View" + std::to_string(i)}});
    viewRefs.push_back("Views/View" + std::to_string(i));
  }
  scene["objects"].push_back({{"name", "Views"}, {"children", views}});
  scene["objects"].push_back({{"name", "Shop"}, {"components", Json::array({{{"type", "Shop"}}})}});

  Json saveMe = {{"type", "SaveMeUI"},
                 {"timerText", "Screens/SaveMeUI/Timer"},
                 {"timerImage", "Screens/SaveMeUI/Ring"},
                 {"dragFly", "Screens/SaveMeUI/DragFly"}};
  // Merged after the defaults, so a given field wins, including the three paths above.
  for (auto& [k, v] : spec.saveMe.items()) saveMe[k] = v;
  // Panel and child names here must match the paths in the UIManager fields below. The four texts
  // at the end sit beside the panels, not inside one, so switching a panel off leaves them as they
  // are.
  Json panels = Json::array({
      Panel("MainUI", {Button("ViewButton", kViewButton, "/Screens", "UIManager", "NextGameView")}),
      Panel("InGameUI",
            {{{"name", "Heart0"}},
             {{"name", "Heart1"}},
             {{"name", "Heart2"}},
             {{"name", "Left"}, {"components", Json::array({{{"type", "Image"}}})}},
             {{"name", "Right"}, {"components", Json::array({{{"type", "Image"}}})}},
             {{"name", "ReleaseFinger"}},
             {{"name", "DragFly"}}},
            Json::array({{{"type", "InGameUI"},
                          {"left", "Screens/InGameUI/Left"},
                          {"right", "Screens/InGameUI/Right"},
                          {"releaseFinger", "Screens/InGameUI/ReleaseFinger"},
                          {"dragFly", "Screens/InGameUI/DragFly"}}})),
      Panel("PauseUI", {Button("Resume", kResume, "/Stage", "StageManager", "Play")}),
      Panel("SaveMeUI",
            {Button("SaveMeCoin", kSaveMeCoin, "/Stage", "StageManager", "SaveMeCoin"),
             Button("NoThanks", kNoThanks, "/Screens", "UIManager", "NoThanks"),
             Text("Timer"),
             {{"name", "Ring"}, {"components", Json::array({{{"type", "Image"}}})}},
             {{"name", "DragFly"}}},
            Json::array({saveMe})),
      Panel("ResultUI",
            {{{"name", "ResultButtons"},
              {"children", {Button("Restart", kRestart, "/Stage", "StageManager", "Restart")}}},
             Text("NewBest"),
             {{"name", "StageClear"}, {"active", false}},
             {{"name", "NextStage"}, {"active", false}}}),
      Panel("GarageUI"),
      Panel("WinACarUI"),
      Panel("CoinUI", {Button("Back", kCoinBack, "/Screens", "UIManager", "BackToEXScene")}),
      Panel("PrizeUI", Json::array(), Json::array({{{"type", "PrizeUI"}}})),
      Text("Score"),
      Text("Gold"),
      Text("Best"),
      Text("Price"),
  });
  // Most entries map one field to one object; gameViews and heart take lists, in index order. The
  // resultButtonUI field names the group around the restart button, not the button itself.
  Json ui = {
      {"type", "UIManager"},
      {"mainUI", "Screens/MainUI"},
      {"inGameUI", "Screens/InGameUI"},
      {"pauseUI", "Screens/PauseUI"},
      {"saveMeUI", "Screens/SaveMeUI"},
      {"resultUI", "Screens/ResultUI"},
      {"garageUI", "Screens/GarageUI"},
      {"winACarUI", "Screens/WinACarUI"},
      {"coinUI", "Screens/CoinUI"},
      {"prizeUI", "Screens/PrizeUI"},
      {"score1", "Screens/Score"},
      {"coinText", "Screens/Gold"},
      {"bestScore1", "Screens/Best"},
      {"newBestScore", "Screens/ResultUI/NewBest"},
      {"saveMeCoinText", "Screens/Price"},
      {"saveMeCoinButton", "Screens/SaveMeUI/SaveMeCoin"},
      {"resultButtonUI", "Screens/ResultUI/ResultButtons"},
      {"stageClear", "Screens/ResultUI/StageClear"},
      {"nextStageButton", "Screens/ResultUI/NextStage"},
      {"gameViews", viewRefs},
      {"heart", {"Screens/InGameUI/Heart0", "Screens/InGameUI/Heart1", "Screens/InGameUI/Heart2"}}};
  // The reference resolution has to agree with the half sizes in Rect, or the buttons no longer
  // sit at the pixel centres that tests click.
  scene["objects"].push_back(
      {{"name", "Screens"},
       {"components", Json::array({{{"type", "Canvas"}, {"referenceResolution", {540, 960}}},
                                   ui,
                                   {{"type", "AudioSource"}, {"playOnAwake", false}}})},
       {"children", panels}});
  return scene;
}

Flow LoadFlow(engine::World& world, const FlowSpec& spec, const std::string& name) {
  vs::LoadScene(world, FlowScene(spec), name);
  // The UI manager sets itself up in this frame, so callers receive the screens in their starting
  // state. The pointers in Flow are borrowed from the world and must not outlive it.
  world.Frame(vs::kFrame);
  Flow f;
  f.world = &world;
  f.stage = world.FindFirst<game::StageManager>();
  f.ui = world.FindFirst<game::UIManager>();
  f.car = world.FindFirst<game::vehicleController>();
  f.shop = world.FindFirst<game::Shop>();
  return f;
}

std::vector<std::string> ActivePanels(const game::UIManager& ui) {
  std::vector<std::string> out;
  // The result follows this list, not the order of activation: with the coin panel opened over the
  // title panel it is MainUI, CoinUI. Unset references are skipped, and only a panel's own switch
  // counts, not that of its parent.
  for (const auto* p : {&ui.mainUI, &ui.inGameUI, &ui.pauseUI, &ui.saveMeUI, &ui.resultUI,
                        &ui.garageUI, &ui.winACarUI, &ui.coinUI, &ui.prizeUI})
    if (*p && (*p)->ActiveSelf()) out.push_back((*p)->Name());
  return out;
}

}  // namespace flowscenario
