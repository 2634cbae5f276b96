// The "shop" key of headless traces: the scene's shop, or null without one.
#include "economy/Shop.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace game {

namespace {

nlohmann::json DescribeShop(engine::World& world) {
  auto* shop = world.FindFirst<Shop>();
  if (!shop) return nullptr;
  return {
      {"gold", shop->GetGold()},
      {"currentGold", shop->GetCurrentGold()},
      {"selectedCar", shop->selectedCar},
      {"selectedCharacter", shop->selectedCharacter},
      {"prizeIndex", shop->GetPrizeIndex()},
      {"carCount", shop->GetCarCount()},
      {"characterCount", shop->GetCharacterCount()},
  };
}

const engine::TraceKey shopKey("shop", DescribeShop);

}  // namespace

}  // namespace game
