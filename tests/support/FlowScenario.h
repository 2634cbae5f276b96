#pragma once
// A small stage with the screens around it: the stage set-up of CourseScenario, a shop without
// car templates, and a UI manager over nine bare panels with the few controls a run needs
// (buttons at known places on a 540x960 screen), three camera views and three hearts.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/support/CourseScenario.h"

namespace game {
class Shop;
class StageManager;
class UIManager;
class vehicleController;
}  // namespace game

namespace flowscenario {

using Json = nlohmann::json;

// Centres of the buttons, in screen pixels (origin bottom left).
inline constexpr engine::Vec2 kViewButton{270, 180};  // title panel: next camera view
inline constexpr engine::Vec2 kSaveMeCoin{270, 580};  // continue panel: pay
inline constexpr engine::Vec2 kNoThanks{270, 380};    // continue panel: decline
inline constexpr engine::Vec2 kRestart{270, 280};     // result panel
inline constexpr engine::Vec2 kResume{270, 480};      // pause panel
inline constexpr engine::Vec2 kCoinBack{270, 80};     // coin panel
inline constexpr engine::Vec2 kEmpty{270, 800};       // no control on any panel

struct FlowSpec {
  coursescenario::StageSpec stage;
  int views = 3;
  Json saveMe = Json::object();  // SaveMeUI fields over the defaults
};

Json FlowScene(const FlowSpec& spec);

struct Flow {
  engine::World* world = nullptr;
  game::StageManager* stage = nullptr;
  game::UIManager* ui = nullptr;
  game::vehicleController* car = nullptr;
  game::Shop* shop = nullptr;
};
// Loads the scene and runs its first frame (the UI manager's set-up).
Flow LoadFlow(engine::World& world, const FlowSpec& spec = {},
              const std::string& name = "flow.json");

// The active panels, by object name.
std::vector<std::string> ActivePanels(const game::UIManager& ui);

}  // namespace flowscenario
