// The "gift" and "garage" keys of headless traces: what the gift screen and the garage show.
// Each is left out of a line when its screen is not in the scene.
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "screens/GarageScene.h"
#include "screens/WinACarScene.h"

namespace game {

namespace {

using Json = nlohmann::json;

bool Shown(const engine::Ref<engine::Object>& o) {
  return o && o->ActiveInHierarchy();
}

Json DescribeGift(engine::World& world) {
  auto* gift = world.FindFirst<WinACarScene>(true);
  if (!gift) return Json(Json::value_t::discarded);
  return {
      {"shown", gift->Owner().ActiveInHierarchy()},
      {"isCharacterItem", gift->IsCharacterItem()},
      {"newItemIndex", gift->NewItemIndex()},
      {"boxOpen", !(gift->presentBox && gift->presentBox->ActiveSelf())},
      {"prizeShown", gift->NewItem() != nullptr},
      {"dialogShown", Shown(gift->changeToNewCarDialog)},
  };
}

Json DescribeGarage(engine::World& world) {
  auto* garage = world.FindFirst<GarageScene>(true);
  if (!garage) return Json(Json::value_t::discarded);
  return {
      {"shown", garage->Owner().ActiveInHierarchy()},
      {"carCount", garage->carCount},
      {"currentCarIndex", garage->currentCarIndex},
      {"uiCharacterIndex", garage->uiCharacterIndex},
      {"carSelected", Shown(garage->selectedCar)},
      {"carSelectable", Shown(garage->selectCar)},
      {"carLocked", Shown(garage->lockImage)},
      {"characterSelected", Shown(garage->selectedCharacter)},
      {"characterSelectable", Shown(garage->selectCharacter)},
      {"characterLocked", Shown(garage->lockImageCharacter)},
  };
}

const engine::TraceKey giftKey("gift", DescribeGift);
const engine::TraceKey garageKey("garage", DescribeGarage);

}  // namespace

}  // namespace game
