#pragma once
// The garage: a row of display cars, one per car number (every model in every colour), slides
// sideways so that the current car stands at the display point with the chosen character on
// it. Buttons and two sliders step through cars and characters; the select buttons make the
// shown car or character the player's choice, which the shop stores and applies at once to the
// car in play. Signs tell whether the shown car and character are chosen, selectable or
// locked; the speed bar and the rank stars describe the car.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {
class Scrollbar;
class Slider;
}  // namespace engine

namespace game {

class GarageCar;
class Shop;

class GarageScene : public engine::Component {
 public:
  engine::Ref<engine::Object> carsRoot;           // the shop's car templates
  engine::Ref<engine::Object> carCenterPosition;  // where the current car stands, and its turn
  float betweenDist = 0;                          // spacing of the display cars along x
  engine::Ref<engine::Object> scrollRect;         // not read here
  engine::Ref<engine::Scrollbar> scrollbar;       // where the current car is in the row
  engine::Ref<engine::Slider> speedBar;
  engine::Ref<engine::Object> selectCar, lockImage, selectedCar;
  engine::Ref<engine::Object> rankStar1Image, rankStar2Image, rankStar3Image;
  engine::Ref<engine::Object> selectCharacter, lockImageCharacter, selectedCharacter;
  engine::Ref<Shop> shop;
  int carCount = 0;
  int characterCount = 0;
  int currentCarIndex = -1;
  int currentCharacterIndex = -1;  // not read here
  int uiCharacterIndex = 0;
  engine::Ref<engine::Slider> characterSlider, vehicleSlider;

  static constexpr const char* kRowName = "DisplayCars";

  // Builds the row (afresh when the garage is opened again) and shows the current choice.
  void Init();
  void Left();
  void Right();
  void LeftCharacter();
  void RightCharacter();
  void OnChangeVehicleSlider();
  void OnChangeCharacterSlider();
  void SelectCurrentCar();
  void SelectCurrentCharacter();
  // Shows display car `index` with the character picked now, and marks what can be chosen.
  void ChangeCurrentCar(int index);

  engine::Object* Row() const { return root.Get(); }
  GarageCar* CurrentCar() const { return currentCar.Get(); }

  void Update() override;

  static void Fields(engine::FieldList<GarageScene>& f);

 private:
  Shop* FindShop();
  void BuildRow();
  void AddDisplayCar(engine::Object& model, int colour);
  void MarkCar(int index);
  void MarkCharacter();
  float RowPosition() const;
  void SetCarSlider();
  void SetCharacterSlider();

  engine::Ref<GarageCar> currentCar;
  engine::Ref<engine::Object> root;
};

}  // namespace game
