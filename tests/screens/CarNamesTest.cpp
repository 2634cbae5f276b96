// The screens' names of the shipped cars: car numbers run over the models in their colours,
// and a car goes by its model and its paint's colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "screens/CarNames.h"
#include "screens/WinACarScene.h"
#include "tests/support/ShippedGame.h"

namespace {

TEST(CarNames, EachCarNumberBelongsToItsModelAndGoesByItsColour) {
  shipped::Game g(shipped::Start("carnames"));
  g.Frames(2);
  auto* gift = g.World().FindFirst<game::WinACarScene>(true);
  ASSERT_TRUE(gift && gift->carsRoot);
  const engine::Object& cars = *gift->carsRoot;
  const struct {
    int number;
    const char* model;
  } cases[] = {{0, "Hatchback"}, {3, "Hatchback"}, {4, "Sedan"}, {11, "Pickup"},
               {12, "Van"},      {15, "Sports"},   {22, "Taxi"},  {23, nullptr}};
  for (const auto& c : cases) {
    const engine::Object* model = game::ModelOfCarNumber(cars, c.number);
    if (!c.model) {
      EXPECT_EQ(model, nullptr) << c.number;
      continue;
    }
    ASSERT_NE(model, nullptr) << c.number;
    EXPECT_EQ(model->Name(), c.model) << c.number;
  }
  // A sedan in its first paint ("SedanPaintSilver"); the hatchback's first paint names none.
  EXPECT_EQ(game::CarName("Sedan", *game::ModelOfCarNumber(cars, 4)), "SEDAN  SILVER");
  EXPECT_EQ(game::CarName("Hatchback", *game::ModelOfCarNumber(cars, 0)), "HATCHBACK");
}

}  // namespace
