// What the car's events call the things it meets: by the components they carry first, then by
// their layer.
#include <gtest/gtest.h>

#include "course/CourseNPC.h"
#include "course/NPCCar.h"
#include "engine/core/World.h"
#include "game/Layers.h"
#include "tests/support/RiderScenario.h"
#include "vehicle/CarEvents.h"

namespace {

TEST(CarEvents, AContactIsNamedByWhatItCarriesThenByItsLayer) {
  engine::World world;
  riderscenario::NameGameLayers(world);
  auto make = [&](std::string_view layer) {
    engine::Object* o = world.CreateObject("Thing");
    if (!layer.empty()) o->SetLayer(riderscenario::EnsureLayer(world, std::string(layer)));
    return o;
  };
  engine::Object* traffic = make(game::layers::Obstacle);  // the component wins over the layer
  traffic->AddComponent<game::NPCCar>()->SetEnabled(false);
  engine::Object* walker = make(game::layers::NPCCharacter);
  walker->AddComponent<game::CourseNPC>()->SetEnabled(false);
  const struct {
    const engine::Object* other;
    const char* kind;
  } cases[] = {
      {traffic, "traffic"},
      {walker, "pedestrian"},
      {make(game::layers::Obstacle), "obstacle"},
      {make(game::layers::EndLine), "endLine"},
      {make(game::layers::Ground), "ground"},
      {make(game::layers::RagDoll), "other"},
      {nullptr, "other"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::ContactKind(c.other), c.kind) << c.kind;
}

}  // namespace
