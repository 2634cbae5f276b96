// Finding components by type: a component is found as its own type, as any of its bases and
// as an interface it implements beside Component, and never as a type it is not, however
// often and in whatever order the searches ask.
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

class Payout {
 public:
  virtual ~Payout() = default;
  virtual int Pay() = 0;
};

class Vehicle : public engine::Component {};
class Truck : public Vehicle {};
class Till : public engine::Component, public Payout {
 public:
  int Pay() override { return amount; }
  int amount = 5;
};

}  // namespace

DASHPILE_COMPONENT(Vehicle)
DASHPILE_COMPONENT(Truck)
DASHPILE_COMPONENT(Till)

namespace {

TEST(ComponentSearch, FindsATypeItsBasesAndItsInterfacesButNothingElse) {
  engine::World world;
  engine::Object* car = world.CreateObject("Car");
  engine::Object* lorry = world.CreateObject("Lorry");
  engine::Object* shop = world.CreateObject("Shop");
  auto* vehicle = car->AddComponent<Vehicle>();
  auto* truck = lorry->AddComponent<Truck>();
  auto* till = shop->AddComponent<Till>();
  // Asked twice over, in both orders, so that what one answer learnt cannot mislead another.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(car->GetComponent<Vehicle>(), vehicle);
    EXPECT_EQ(car->GetComponent<Truck>(), nullptr);
    EXPECT_EQ(lorry->GetComponent<Truck>(), truck);
    EXPECT_EQ(lorry->GetComponent<Vehicle>(), truck);
    EXPECT_EQ(shop->GetComponent<Vehicle>(), nullptr);
    EXPECT_EQ(car->GetComponent<Payout>(), nullptr);
    Payout* payout = shop->GetComponent<Payout>();
    ASSERT_NE(payout, nullptr);
    EXPECT_EQ(payout, static_cast<Payout*>(till));  // the interface part, not the component
    EXPECT_EQ(payout->Pay(), 5);
    EXPECT_EQ(shop->GetComponent<engine::Component>(), till);
  }
  EXPECT_EQ(world.FindAll<Vehicle>(), (std::vector<Vehicle*>{vehicle, truck}));
  EXPECT_EQ(world.FindAll<Truck>(), (std::vector<Truck*>{truck}));
  EXPECT_EQ(world.FindFirst<Payout>(), static_cast<Payout*>(till));
  // Copies are found as their originals are.
  engine::Object* copy = world.Instantiate(*lorry, nullptr);
  EXPECT_NE(copy->GetComponent<Vehicle>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Vehicle>(), copy->GetComponent<Truck>());
}

}  // namespace
