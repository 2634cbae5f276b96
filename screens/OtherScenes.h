#pragma once
// The scene switcher: moves between the sub-screens that share the game scene (the gift
// screen, the garage, the coin panel, the result panel) and reloads the game scene. The 3D
// stages of the gift screen and the garage, with their cameras, are shown only on their screens.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace game {

class UIManager;

class OtherScenes : public engine::Component {
 public:
  engine::Ref<engine::Object> winACarScene;  // the gift screen's stage, with its WinACarScene
  engine::Ref<engine::Object> winACarUI;
  engine::Ref<engine::Object> garageScene;  // the garage's showroom, with its GarageScene
  engine::Ref<engine::Object> garageUI;
  engine::Ref<engine::Object> coinUI;
  engine::Ref<UIManager> uiManager;

  void ChangeToWinACarScene();
  void ChangeToGarageScene();
  void ChangeToCoinScene();
  // A fresh start of the game scene. The run's gold still waiting on the result screen is
  // banked first: leaving through here must not lose it.
  void ChangeToStageScene();
  void ChangeToResultScene();

  void Start() override;

  static void Fields(engine::FieldList<OtherScenes>& f);

  static constexpr const char* kGameScene = "GameScene";

 private:
  void ShowStages(bool gift, bool garage);
  void Select(engine::Object* panel);
};

}  // namespace game
