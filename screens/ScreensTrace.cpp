// The "ui" key of headless traces: the panel shown, the continue countdown, the hearts, the
// result's progress and every button a tap can reach now, with where it is and whether it
// answers. Left out of scenes without a UI manager.
#include <nlohmann/json.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/services/ServiceHub.h"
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

Json Rect(const engine::UiRect& r) {
  return {{"minX", r.min.x}, {"minY", r.min.y}, {"maxX", r.max.x}, {"maxY", r.max.y}};
}

// Whether a control drawn over `nodes[index]` (later in drawing order) takes a tap at `point`
// first.
bool TakenAbove(const std::vector<engine::UiNode>& nodes, size_t index, engine::Vec2 point) {
  for (size_t j = index + 1; j < nodes.size(); ++j) {
    if (!nodes[j].frame.Contains(point)) continue;
    for (auto* control : nodes[j].object->GetComponents<engine::UiControl>())
      if (control->IsInteractive()) return true;
  }
  return false;
}

Json Entry(std::string name, const std::string& operation, Json calls, const engine::UiRect& rect,
           bool interactable) {
  const engine::Vec2 centre = rect.Center();
  return {{"name", std::move(name)},
          {"operation", operation},
          {"calls", std::move(calls)},
          {"x", centre.x},
          {"y", centre.y},
          {"rect", Rect(rect)},
          {"interactable", interactable}};
}

// The buttons a tap can reach now, tapped at their centre: those of a platform panel while one
// covers the screen, else the UI's buttons that no control drawn over them takes the tap from.
Json ReachableButtons(engine::World& world) {
  Json out = Json::array();
  const engine::Vec2 screen = engine::ScreenSizeOf(world);
  if (auto* hub = world.FindSystem<engine::ServiceHub>())
    if (auto panel = hub->CoveringButtons(screen)) {
      for (const engine::PanelButton& b : *panel)
        out.push_back(Entry(b.name, b.name, Json::array(), b.rect, b.interactable));
      return out;
    }
  const std::vector<engine::UiNode> nodes = engine::CollectUi(world, screen);
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (auto* button : nodes[i].object->GetComponents<engine::Button>()) {
      if (!button->IsActiveAndEnabled()) continue;
      const engine::UiRect rect = nodes[i].frame.Screen();
      if (TakenAbove(nodes, i, rect.Center())) continue;
      const Json calls = CallsOf(*button);
      std::string operation;
      if (!calls.empty()) {
        const std::string first = calls.front();
        operation = first.substr(first.find('.') + 1);
      }
      out.push_back(Entry(nodes[i].object->Name(), operation, calls, rect, button->interactable));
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
  out["buttons"] = ReachableButtons(world);
  return out;
}

const engine::TraceKey uiKey("ui", DescribeUi);

}  // namespace

}  // namespace game
