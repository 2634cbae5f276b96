/*
 * Builds a row of display cars under one root, one per model and colour, and slides that root so
 * the current car stands at the centre. Init must run first: it makes the row, counts cars and
 * characters, and sets the control ranges from those counts. Buttons and sliders then change an
 * index and go through ChangeCurrentCar, which dresses the rider and refreshes the bar, signs and
 * stars. Update moves the row each frame from the current index. The shop holds what is owned and
 * chosen; browsing alone leaves its choice untouched.
 */
#include "screens/GarageScene.h"

#include <algorithm>

#include "economy/Shop.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/Show.h"
#include "riders/RagdollPlayer.h"
#include "screens/DisplayCar.h"
#include "screens/GarageCar.h"
#include "screens/RankStars.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::Object;

namespace {

// Shows exactly one of the three signs.
void ShowOne(Object* chosen, Object* selectable, Object* locked, int which) {
  // The order matches `which`: 0 chosen, 1 selectable, 2 locked. All go off first, so the sign
  // from the previous car or character cannot stay on.
  Object* signs[] = {chosen, selectable, locked};
  for (Object* sign : signs) SetActiveIfSet(sign, false);
  SetActiveIfSet(signs[which], true);
}

}  // namespace

// Looks the shop up on first need and keeps it. The result can be null, and callers treat that as
// nothing owned.
Shop* GarageScene::FindShop() {
  if (!shop) shop = GetWorld().FindFirst<Shop>(true);
  return shop.Get();
}

// ---------------------------------------------------------------- the row

void GarageScene::Init() {
  // Opened again without a reload of the scene: the old row goes, the new one starts empty.
  if (Object* old = root.Get()) GetWorld().Destroy(old);
  // The counts restart with the row: carCount is also the next free slot, so an old value would
  // place the new cars too far along.
  carCount = 0;
  characterCount = 0;
  root = GetWorld().CreateObject(kRowName, &Owner());
  Shop* s = FindShop();
  // Set before ChangeCurrentCar below, which puts this character on the car's rider.
  uiCharacterIndex = s ? s->selectedCharacter : 0;
  BuildRow();
  // The ranges wait for BuildRow, which makes the counts. Sliders run from 0 to the last index, so
  // 6 cars give a maximum of 5, and an empty row gives 0.
  if (scrollbar) scrollbar->numberOfSteps = carCount;
  if (vehicleSlider) vehicleSlider->maxValue = static_cast<float>(std::max(carCount - 1, 0));
  if (characterSlider)
    characterSlider->maxValue = static_cast<float>(std::max(characterCount - 1, 0));
  // A stored number no model holds drives car 0 (the shop's rule), so the garage shows car 0.
  const int selected = s ? s->selectedCar : 0;
  ChangeCurrentCar(selected >= 0 && selected < carCount ? selected : 0);
  SetCarSlider();
  SetCharacterSlider();
}

void GarageScene::BuildRow() {
  if (!carsRoot) return;
  for (auto& model : carsRoot->Children()) {
    // A model's colours take neighbouring places, in child order, so a place in the row serves as
    // the car number passed to the shop. The model itself is hidden once its copies stand.
    const int colours = ColourCount(*model);
    for (int c = 0; c < colours; ++c) AddDisplayCar(*model, c);
    model->SetActive(false);
  }
}

void GarageScene::AddDisplayCar(Object& model, int colour) {
  auto* car = model.GetComponent<vehicleController>();
  if (!car) {
    engine::LogLine("GarageScene: car model '", model.Name(), "' has no vehicleController");
    return;
  }
  Object* holder = GetWorld().CreateObject(model.Name());
  auto* display = holder->AddComponent<GarageCar>();
  // The body stands on its holder as it stands on the car.
  Object* copy = CopyDisplayCar(model, *holder, colour);
  // A model without a body still gets its place in the row, as an empty holder with speed and
  // stars, so later cars keep their numbers.
  copy = copy ? copy : holder;
  // The last car with a rider sets the count, so the character range relies on the riders having
  // equally many characters.
  if (auto* rider = copy->GetComponentInChildren<RagdollPlayer>(true))
    characterCount = rider->GetCharacterCount();
  const engine::Vec3 centre =
      carCenterPosition ? carCenterPosition->Position() : Owner().Position();
  if (carCenterPosition) holder->SetRotation(carCenterPosition->Rotation());
  holder->SetLocalScale(model.LocalScale());
  // Cars line up towards negative x: with betweenDist 5 the third car, carCount 2, stands 10 units
  // below the centre's x. Update moves the root the other way to bring it back.
  holder->SetPosition({centre.x - betweenDist * static_cast<float>(carCount), centre.y, centre.z});
  holder->SetParent(root.Get(), true);
  display->speed = car->level;
  display->rankStar = car->rankStar;
  ++carCount;
}

// ---------------------------------------------------------------- showing a car

void GarageScene::ChangeCurrentCar(int index) {
  // Before Init, on an empty row or for a number outside it, nothing changes and the previous car
  // stays current.
  if (!root || index < 0 || index >= static_cast<int>(root->ChildCount())) return;
  currentCarIndex = index;
  Object* holder = root->Child(static_cast<size_t>(index));
  currentCar = holder->GetComponent<GarageCar>();
  // A rider is dressed only when its car comes up, so a change of character has to come through
  // here again to be seen. The ragdoll is stopped after the model is chosen.
  if (auto* rider = holder->GetComponentInChildren<RagdollPlayer>(true)) {
    rider->ChangeCharacter(uiCharacterIndex);
    rider->DisableAnimation();
  }
  if (speedBar && currentCar) speedBar->SetValue(currentCar->speed * 4);
  MarkCar(index);
  MarkCharacter();
  if (scrollbar) scrollbar->SetValue(RowPosition());
  if (currentCar)
    ShowRankStars(rankStar1Image, rankStar2Image, rankStar3Image, currentCar->rankStar);
}

void GarageScene::MarkCar(int index) {
  Shop* s = FindShop();
  // Being the chosen car is tested before being unlocked, so the chosen one shows its own sign and
  // not the select button. Without a shop the car shows as locked.
  const int which = !s ? 2 : index == s->selectedCar ? 0 : s->IsCarUnlocked(index) == 1 ? 1 : 2;
  ShowOne(selectedCar, selectCar, lockImage, which);
}

void GarageScene::MarkCharacter() {
  Shop* s = FindShop();
  const int which = !s                                              ? 2
                    : uiCharacterIndex == s->selectedCharacter      ? 0
                    : s->IsCharacterUnlocked(uiCharacterIndex) == 1 ? 1
                                                                    : 2;
  ShowOne(selectedCharacter, selectCharacter, lockImageCharacter, which);
}

// Where the current car is along the row, 0 (first) to 1 (last).
float GarageScene::RowPosition() const {
  // The third of five cars, index 2, lies at 2 / 4 = 0.5. A row of one or none stays at 0, which
  // avoids dividing by zero.
  return carCount > 1 ? static_cast<float>(currentCarIndex) / static_cast<float>(carCount - 1) : 0;
}

void GarageScene::Update() {
  if (!root) return;
  float along = RowPosition();
  if (scrollbar) {
    scrollbar->SetValue(along);
    // The value is read back from the bar, so the row follows what the bar actually holds,
    // including any change it made to the value given.
    along = scrollbar->value;
  }
  engine::Vec3 at = root->LocalPosition();
  // The full travel is the distance from first to last car: with five cars 5 apart it is 20, so
  // 0.5 shifts the root by 10, matching the third car's offset of -10.
  at.x = betweenDist * static_cast<float>(std::max(carCount - 1, 0)) * along;
  root->SetLocalPosition(at);
}

// ---------------------------------------------------------------- the controls

void GarageScene::SetCarSlider() {
  // Set without notifying, so moving the slider from code does not come back as a slider change.
  if (vehicleSlider) vehicleSlider->SetValueWithoutNotify(static_cast<float>(currentCarIndex));
}

void GarageScene::SetCharacterSlider() {
  if (characterSlider) characterSlider->SetValueWithoutNotify(static_cast<float>(uiCharacterIndex));
}

void GarageScene::Left() {
  // The row stops at its ends and does not wrap round. The inner max keeps the upper bound from
  // dropping to -1 on an empty row, where clamp would have no valid range.
  ChangeCurrentCar(std::clamp(currentCarIndex - 1, 0, std::max(carCount - 1, 0)));
  SetCarSlider();
}

void GarageScene::Right() {
  ChangeCurrentCar(std::clamp(currentCarIndex + 1, 0, std::max(carCount - 1, 0)));
  SetCarSlider();
}

void GarageScene::LeftCharacter() {
  uiCharacterIndex = std::clamp(uiCharacterIndex - 1, 0, std::max(characterCount - 1, 0));
  SetCharacterSlider();
  // The car stays the same, but showing it again puts the new character on its rider and updates
  // the character's sign.
  ChangeCurrentCar(currentCarIndex);
}

void GarageScene::RightCharacter() {
  uiCharacterIndex = std::clamp(uiCharacterIndex + 1, 0, std::max(characterCount - 1, 0));
  SetCharacterSlider();
  ChangeCurrentCar(currentCarIndex);
}

void GarageScene::OnChangeVehicleSlider() {
  if (!vehicleSlider) return;
  // The cast drops the fraction, so 2.9 picks car 2. The slider is left where the player put it.
  const int index = static_cast<int>(vehicleSlider->value);
  ChangeCurrentCar(std::clamp(index, 0, std::max(carCount - 1, 0)));
}

void GarageScene::OnChangeCharacterSlider() {
  if (!characterSlider) return;
  const int index = static_cast<int>(characterSlider->value);
  uiCharacterIndex = std::clamp(index, 0, std::max(characterCount - 1, 0));
  ChangeCurrentCar(currentCarIndex);
}

// Only what the player owns can be chosen: the select button is hidden for the rest, and a
// call that comes anyway (a stale button, a script) changes nothing.
void GarageScene::SelectCurrentCar() {
  Shop* s = FindShop();
  if (!s || s->IsCarUnlocked(currentCarIndex) != 1) return;
  // The shop's choice is changed first: ChangeCurrentCar compares against it, so showing the car
  // again turns the select button into the chosen sign.
  s->SelectCar(currentCarIndex);
  s->ChangeCarToSelected();
  ChangeCurrentCar(currentCarIndex);
}

void GarageScene::SelectCurrentCharacter() {
  Shop* s = FindShop();
  if (!s || s->IsCharacterUnlocked(uiCharacterIndex) != 1) return;
  // As for cars, the choice is stored before the signs are drawn again; the car on show stays,
  // even if it is not the chosen one.
  s->SelectCharacter(uiCharacterIndex);
  s->ChangeCarToSelected();
  ChangeCurrentCar(currentCarIndex);
}

void GarageScene::Fields(engine::FieldList<GarageScene>& f) {
  using C = GarageScene;
  f.Add("carsRoot", &C::carsRoot).Add("carCenterPosition", &C::carCenterPosition);
  f.Add("betweenDist", &C::betweenDist).Add("scrollRect", &C::scrollRect);
  f.Add("scrollbar", &C::scrollbar).Add("speedBar", &C::speedBar);
  f.Add("selectCar", &C::selectCar).Add("lockImage", &C::lockImage);
  f.Add("selectedCar", &C::selectedCar);
  f.Add("rankStar1Image", &C::rankStar1Image).Add("rankStar2Image", &C::rankStar2Image);
  f.Add("rankStar3Image", &C::rankStar3Image);
  f.Add("selectCharacter", &C::selectCharacter).Add("lockImageCharacter", &C::lockImageCharacter);
  f.Add("selectedCharacter", &C::selectedCharacter);
  f.Add("currentCar", &C::currentCar).Add("root", &C::root).Add("shop", &C::shop);
  f.Add("carCount", &C::carCount).Add("characterCount", &C::characterCount);
  f.Add("currentCarIndex", &C::currentCarIndex);
  f.Add("currentCharacterIndex", &C::currentCharacterIndex);
  f.Add("uiCharacterIndex", &C::uiCharacterIndex);
  f.Add("characterSlider", &C::characterSlider).Add("vehicleSlider", &C::vehicleSlider);
  f.Method("Init", &C::Init).Method("Left", &C::Left).Method("Right", &C::Right);
  f.Method("LeftCharacter", &C::LeftCharacter).Method("RightCharacter", &C::RightCharacter);
  f.Method("OnChangeVehicleSlider", &C::OnChangeVehicleSlider);
  f.Method("OnChangeCharacterSlider", &C::OnChangeCharacterSlider);
  f.Method("SelectCurrentCar", &C::SelectCurrentCar);
  f.Method("SelectCurrentCharacter", &C::SelectCurrentCharacter);
}

DASHPILE_COMPONENT(GarageScene)

}  // namespace game
