// The "ui" key of headless traces: the panel shown, the continue countdown, the hearts, the
// result's progress and every button a player could tap now, with where to tap it. Left out
// of scenes without a UI manager.
#include <nlohmann/json.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "screens/SaveMeUI.h"
#include "screens/UIManager.h"

namespace game {

namespace {

using Json = nlohmann::json;

// "StageManager.SaveMeCoin" for each wired call of the click.
Json CallsOf(const engine::Button& button) {
  Json calls = Json::array();
  for (const auto& call : button.onClick.calls)
    if (call.target) calls.push_back(call.target->Type().name + "." + call.method);
  return calls;
}

Json VisibleButtons(engine::World& world) {
  Json out = Json::array();
  for (const engine::UiNode& node : engine::CollectUi(world, engine::ScreenSizeOf(world))) {
    for (auto* button : node.object->GetComponents<engine::Button>()) {
      if (!button->IsInteractive()) continue;
      const Json calls = CallsOf(*button);
      const engine::Vec2 centre = node.frame.Screen().Center();
      std::string operation;
      if (!calls.empty()) {
        const std::string first = calls.front();
        operation = first.substr(first.find('.') + 1);
      }
      out.push_back({{"name", node.object->Name()},
                     {"operation", operation},
                     {"calls", calls},
                     {"x", centre.x},
                     {"y", centre.y}});
    }
  }
  return out;
}

int ActiveHearts(const UIManager& ui) {
  int n = 0;
  for (const auto& h : ui.heart) n += h && h->ActiveSelf();
  return n;
}

Json DescribeUi(engine::World& world) {
  auto* ui = world.FindFirst<UIManager>();
  if (!ui) return Json(Json::value_t::discarded);
  const std::string panel = ui->SelectedPanelName();
  Json out = {{"panel", panel.empty() ? Json(nullptr) : Json(panel)}};
  auto* countdown = ui->IsShown(ui->saveMeUI) ? ui->saveMeUI->GetComponent<SaveMeUI>() : nullptr;
  if (countdown) {
    out["countdown"] = countdown->TimeLeft();
    out["countdownShown"] = countdown->Shown();
  }
  out["hearts"] = ActiveHearts(*ui);
  out["resultOn"] = ui->ResultOn();
  out["resultButtons"] = ui->resultButtonUI && ui->resultButtonUI->ActiveInHierarchy();
  out["cameraView"] = ui->CurrentView();
  out["buttons"] = VisibleButtons(world);
  return out;
}

const engine::TraceKey uiKey("ui", DescribeUi);

}  // namespace

}  // namespace game
