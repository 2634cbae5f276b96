/*
 * Keeps gold, ownership and the player's choices in the saved store, and puts the chosen car into
 * the scene. Awake fills in missing keys, loads the selection and then builds the car, so the
 * later steps can rely on both. A car number counts colour variants across the models under
 * carsRoot: models with 3, 1 and 2 colours hold numbers 0 to 2, 3, and 4 to 5. Building copies a
 * model, paints it, passes it to the stage, camera and UI objects, and then removes the previous
 * copy. Gold earned in a run waits in currentGold until it is paid into the store.
 */
#include "economy/Shop.h"

#include <algorithm>
#include <limits>

#include "course/StreamingManager.h"
#include "course/VehicleMaterial.h"
#include "economy/PaintPart.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/DeviceServices.h"
#include "engine/store/StoreSystem.h"
#include "game/SavedNumber.h"
#include "riders/CharacterInfo.h"
#include "riders/RagdollPlayer.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "vehicle/CarFollow.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::Object;

// The Shop whose Awake ran last; LevelUpManager falls back to it when its own shop reference is
// not set.
engine::Ref<Shop> Shop::shopInstance;

// How many car numbers a model takes up. Without a VehicleMaterial it is 1, while an empty
// material list gives 0, so that model holds no number and BuildCar passes over it.
int ColourCount(const Object& model) {
  const auto* colours = model.GetComponent<VehicleMaterial>();
  return colours ? static_cast<int>(colours->materials.size()) : 1;
}

// ---------------------------------------------------------------- the store

int Shop::Read(const std::string& key, int lo, int hi) const {
  return ReadSavedInt(GetWorld(), key, lo, hi, 0);
}

int Shop::ReadOwned(const std::string& key) const {
  return Read(key, 0, 1);
}

// The max keeps the upper bound from falling below the lower one: a count of 0 gives the range 0
// to 0, not 0 to -1.
int Shop::ReadIndex(const std::string& key, int count) const {
  return Read(key, 0, std::max(count - 1, 0));
}

void Shop::Write(const std::string& key, int value) {
  engine::StoreOf(GetWorld()).SetInt(key, value);
}

// Leaves an existing key alone, so running it at each start does not reset a save.
void Shop::CreateKey(const std::string& key, int value) {
  if (!engine::StoreOf(GetWorld()).HasKey(key)) Write(key, value);
}

// ---------------------------------------------------------------- creation

void Shop::Awake() {
  shopInstance = this;
  CreateKey(kGold, kStartGold);
  // One transaction for the keys a fresh save starts with.
  engine::Store::Batch keys(engine::StoreOf(GetWorld()));
  CreateKey(kSelectedCar, 0);
  // A number no model holds drives car 0 (ChangeCarToSelected); only a negative one is off.
  selectedCar = Read(kSelectedCar, 0, std::numeric_limits<int>::max());
  CreateKey(kSelectedCharacter, kStartCharacter);
  const int characters = GetCharacterCount();
  // A count of 0 means no rider was found to count characters on. ReadIndex would then turn any
  // saved choice into 0, so the wide range is used instead.
  selectedCharacter = characters > 0 ? ReadIndex(kSelectedCharacter, characters)
                                     : Read(kSelectedCharacter, 0, std::numeric_limits<int>::max());
  // Written without a HasKey test: the first car and the starting character are owned after each
  // start, whatever the save held.
  Write(CarKey(0), 1);
  Write(CharacterKey(kStartCharacter), 1);
  CreateKey(kPrizeIndex, kStartPrize);
  if (carsRoot) {
    // Ownership keys per model, as the game has always made them (k counts models).
    int k = 0;
    for (auto& child : carsRoot->Children()) {
      CreateKey(CarKey(k), k == 0 ? 1 : 0);
      child->SetActive(false);
      ++k;
    }
  }
  keys.Commit();
  // Comes last because it uses selectedCar and, through DressRider, selectedCharacter.
  ChangeCarToSelected();
}

// ---------------------------------------------------------------- gold

int Shop::StoredGold(engine::World& world) {
  return ReadSavedInt(world, kGold, 0, kMaxGold, 0);
}

// Works from the world alone, so OfflineGold can pay without a Shop reference. The 64-bit amount
// leaves room for its doubled reward.
void Shop::AddStoredGold(engine::World& world, std::int64_t gold) {
  engine::StoreOf(world).SetInt(kGold, AddWithin(StoredGold(world), gold, 0, kMaxGold));
}

int Shop::GetGold() const {
  return StoredGold(GetWorld());
}

void Shop::SetGold(int gold) {
  Write(kGold, std::clamp(gold, 0, kMaxGold));
}

void Shop::GainGold(int gainGold) {
  AddStoredGold(GetWorld(), gainGold);
}

// Returns true only when the price was taken, so callers must hand over the goods on true alone. A
// price equal to the gold held is accepted and leaves 0.
bool Shop::UseGold(int useGold) {
  const int gold = GetGold();
  // A negative price would pay the player for buying.
  if (useGold < 0 || gold < useGold) return false;
  Write(kGold, gold - useGold);
  return true;
}

void Shop::GainCurrentGold(int gainGold) {
  currentGold = static_cast<int>(AddWithin(currentGold, gainGold, 0, kMaxGold));
}

void Shop::ApplyCurrentGold() {
  engine::PostEvent(GetWorld(), "payout", {{"reason", "runGold"}, {"gold", currentGold}});
  GainGold(currentGold);
  // Cleared once paid, or OnDestroy would pay the same run again.
  currentGold = 0;
}

void Shop::OnDestroy() {
  // Pays run gold that was not applied before the scene ended; the test avoids a payout event for
  // nothing.
  if (currentGold != 0) ApplyCurrentGold();
}

// ---------------------------------------------------------------- cars and characters

int Shop::GetCarCount() const {
  int count = 0;
  if (carsRoot)
    for (auto& child : carsRoot->Children()) count += ColourCount(*child);
  return count;
}

int Shop::GetCharacterCount() const {
  if (!carsRoot || carsRoot->ChildCount() == 0) return 0;
  const auto* car = carsRoot->Children().front()->GetComponent<vehicleController>();
  const Object* body = car ? car->vehicleBody.Get() : nullptr;
  const auto* rider = body ? body->GetComponentInChildren<RagdollPlayer>(true) : nullptr;
  return rider ? rider->GetCharacterCount() : 0;
}

int Shop::IsCarUnlocked(int index) const {
  return ReadOwned(CarKey(index));
}

int Shop::IsCharacterUnlocked(int index) const {
  return ReadOwned(CharacterKey(index));
}

bool Shop::UnlockCar(int index) {
  if (ReadOwned(CarKey(index)) == 1) return false;
  Write(CarKey(index), 1);
  return true;
}

bool Shop::UnlockCharacter(int index) {
  if (ReadOwned(CharacterKey(index)) == 1) return false;
  Write(CharacterKey(index), 1);
  return true;
}

// Only records the choice; the car in the scene changes at the next ChangeCarToSelected.
void Shop::SelectCar(int index) {
  selectedCar = index;
  Write(kSelectedCar, index);
}

void Shop::SelectCharacter(int index) {
  selectedCharacter = index;
  Write(kSelectedCharacter, index);
}

void Shop::ChangeCarToSelected() {
  // A number without a model also ends here when a car is already standing, which then stays. Car
  // 0 is the fallback only when there is none.
  if (!carsRoot || BuildCar(selectedCar) || currentCar) return;
  // A stored number no model holds (a save from a build with more cars, a hand-edited store)
  // would leave the scene without a car: this run drives car 0, and the store keeps its value.
  engine::LogLine("Shop: no car number ", selectedCar, " among the ", GetCarCount(),
                  " cars; driving car 0");
  BuildCar(0);
}

// Walks the models with `first` as the lowest number of each. With 3, 1 and 2 colours, number 4
// fails 0 to 2 and 3, then matches the third model (first 4, n 2) as colour 0.
bool Shop::BuildCar(int number) {
  if (!carsRoot) return false;
  int first = 0;
  for (auto& child : carsRoot->Children()) child->SetActive(false);
  for (auto& child : carsRoot->Children()) {
    const int n = ColourCount(*child);
    if (number >= first && number < first + n) {
      BuildCopy(*child, number - first, n);
      return true;
    }
    first += n;
  }
  return false;
}

void Shop::HideAnimatedParts() {
  for (auto* animator : Owner().GetComponentsInChildren<engine::Animator>())
    animator->Owner().SetActive(false);
}

void Shop::BuildCopy(Object& model, int colour, int colourCount) {
  HideAnimatedParts();
  // Taken before currentCar is replaced, since HandOver still reads from the old car and the
  // cleanup below destroys it.
  Object* oldCar = currentCar.Get();
  Object* copy = GetWorld().Instantiate(model, carsRoot->Position(), carsRoot->Rotation());
  copy->SetActive(true);
  currentCar = copy;
  auto* car = copy->GetComponent<vehicleController>();
  if (!car) {
    engine::LogLine("Shop: car model '", model.Path(), "' has no vehicleController");
    return;
  }
  Object* body = car->vehicleBody.Get();
  if (body && colourCount >= 2) {
    // No null test is needed: a count of 2 or more comes only from a VehicleMaterial, and BuildCar
    // keeps `colour` below that count.
    const auto& paint = copy->GetComponent<VehicleMaterial>()->materials[colour];
    if (auto* renderer = body->GetComponent<engine::MeshRenderer>()) renderer->material = paint;
    for (auto* part : body->GetComponentsInChildren<PaintPart>(true))
      if (auto* renderer = part->Owner().GetComponent<engine::MeshRenderer>())
        renderer->material = paint;
  }
  // Must run before the old car is destroyed, so that the followers can be copied and the other
  // objects already point at the new car.
  HandOver(*copy, oldCar);
  DressRider(*car);
  if (oldCar) {
    auto* old = oldCar->GetComponent<vehicleController>();
    if (old)
      for (Object* part : {old->physicsBody.Get(), old->suspensionBody.Get(), old->wheels.Get()})
        if (part) GetWorld().Destroy(part);
    GetWorld().Destroy(oldCar);
  }
}

// Needs a copy that has a vehicleController, which BuildCopy has checked. On the first build there
// is no old car, and the copy keeps its own follow references.
void Shop::HandOver(Object& copy, Object* oldCar) {
  auto* car = copy.GetComponent<vehicleController>();
  if (auto* old = oldCar ? oldCar->GetComponent<vehicleController>() : nullptr) {
    car->carFollow = old->carFollow;
    car->smoothFollow = old->smoothFollow;
  }
  if (stageManager) stageManager->ChangeCar(car);
  if (streamingManager) streamingManager->playerCar = car;
  if (carFollow) carFollow->playerCar = &copy;
  if (uiManager) uiManager->playerCar = car;
}

void Shop::DressRider(vehicleController& car) {
  Object* body = car.vehicleBody.Get();
  auto* rider = body ? body->GetComponentInChildren<RagdollPlayer>() : nullptr;
  if (!rider) return;
  // When no character info comes back, isGirl keeps the value the model had.
  if (const CharacterInfo* info = rider->ChangeCharacter(selectedCharacter))
    car.isGirl = info->isGirl;
}

// ---------------------------------------------------------------- the prize

int Shop::GetPrizeIndex() const {
  // A number no car holds is drawn again by the prize panel before it is shown.
  return Read(kPrizeIndex, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void Shop::UnlockPrize(bool select) {
  // The car, the choice and the next prize: all of it or, after a crash, none.
  engine::Store::Batch prizeKeys(engine::StoreOf(GetWorld()));
  // Read once, up front: the last step overwrites the stored index with the next prize.
  const int prize = GetPrizeIndex();
  if (ReadOwned(CarKey(prize)) != 1) Write(CarKey(prize), 1);
  if (select) SelectCar(prize);
  Write(kPrizeIndex, GetRandomPrizeIndex());
}

// One draw in three picks evenly among car numbers; the others pick a model first, then a colour,
// so models with few colours come up more often. With models of 8 and 1 colours, the single-colour
// car has 1/3 x 1/9 + 2/3 x 1/2, about 37%, instead of 11%. Ownership plays no part.
int Shop::GetRandomPrizeIndex() {
  engine::Random& random = GetRandom();
  // Integer draws exclude their upper end: Range(0, count) can give every car number.
  const int anyCar = random.Range(0, GetCarCount());
  if (random.Range(0, 3) == 0) return anyCar;
  const int models = carsRoot ? static_cast<int>(carsRoot->ChildCount()) : 0;
  if (models == 0) return anyCar;
  const int model = random.Range(0, models);
  int first = 0;
  // Turns the model back into a car number: with 3, 1 and 2 colours, model 2 starts at 3 + 1 = 4,
  // and the colour draw gives 4 or 5.
  for (int m = 0; m < model; ++m) first += ColourCount(*carsRoot->Children()[m]);
  const int colours = ColourCount(*carsRoot->Children()[model]);
  return first + (colours > 0 ? random.Range(0, colours) : 0);
}

bool Shop::FindNextPrize() {
  Write(kPrizeIndex, GetRandomPrizeIndex());
  return true;
}

// ---------------------------------------------------------------- waiting

void Shop::ActiveLoading() {
  engine::SetBusyIndicatorStyle(GetWorld(), engine::BusyIndicatorStyle::Small);
  engine::SetBusyIndicator(GetWorld(), true);
  if (loadingPanel) loadingPanel->SetActive(true);
}

void Shop::EndLoading() {
  engine::SetBusyIndicator(GetWorld(), false);
  if (loadingPanel) loadingPanel->SetActive(false);
}

void Shop::Fields(engine::FieldList<Shop>& f) {
  f.Add("currentGold", &Shop::currentGold);
  f.Add("carsRoot", &Shop::carsRoot);
  f.Add("stageManager", &Shop::stageManager);
  f.Add("streamingManager", &Shop::streamingManager);
  f.Add("carFollow", &Shop::carFollow).Add("uiManager", &Shop::uiManager);
  // Awake replaces this and selectedCharacter with the stored numbers.
  f.Add("selectedCar", &Shop::selectedCar);
  f.Add("selectedCharacter", &Shop::selectedCharacter);
  f.Add("currentCar", &Shop::currentCar);
  f.Add("loadingPanel", &Shop::loadingPanel);
  f.Method("ChangeCarToSelected", &Shop::ChangeCarToSelected);
  f.Method("ApplyCurrentGold", &Shop::ApplyCurrentGold);
  f.Method("ActiveLoading", &Shop::ActiveLoading);
  f.Method("EndLoading", &Shop::EndLoading);
}

DASHPILE_COMPONENT(Shop)

}  // namespace game
