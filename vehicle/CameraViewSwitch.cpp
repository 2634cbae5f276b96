/*
 * Keeps one camera view active: a press of V steps the index, and the selection then brings it
 * into range and switches every view in the list on or off to match.
 */
#include "vehicle/CameraViewSwitch.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"

namespace game {

void CameraViewSwitch::SelectGameView() {
  // This also does the wrapping for NextGameView: with two views, 1 steps to 2 and returns to 0.
  if (currentView < 0 || currentView >= int(gameViews.size())) currentView = 0;
  for (size_t i = 0; i < gameViews.size(); ++i)
    if (gameViews[i]) gameViews[i]->SetActive(int(i) == currentView);
}

void CameraViewSwitch::NextGameView() {
  ++currentView;
  SelectGameView();
}

void CameraViewSwitch::Update() {
  if (GetInput().KeyWentDown(engine::Key::V)) NextGameView();
}

void CameraViewSwitch::Fields(engine::FieldList<CameraViewSwitch>& f) {
  f.Add("gameViews", &CameraViewSwitch::gameViews);
  f.Add("currentView", &CameraViewSwitch::currentView);
  f.Method("SelectGameView", &CameraViewSwitch::SelectGameView);
  f.Method("NextGameView", &CameraViewSwitch::NextGameView);
}

DASHPILE_COMPONENT(CameraViewSwitch)

}  // namespace game
