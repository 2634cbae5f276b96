#pragma once
// The smallest game scene the gift screen, the garage and the prize panel need: car models A
// (no VehicleMaterial, one star), B (3 colours, two stars) and C (2 colours, three stars), each
// with the game's rider (rigs of 10 and 10 characters) and a painted door; the shop; the gift
// stage with its box, display point, effect, dialog, stars and a hidden rider to draw
// characters from; the garage with its signs and sliders; the panels, the scene switcher and an
// ad manager with advertising off (rewards pay at once). Optionally on a whole small stage.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/World.h"

namespace game {
class GarageScene;
class OtherScenes;
class PrizeUI;
class Shop;
class StageManager;
class UIManager;
class WinACarScene;
}  // namespace game

namespace showroom {

using Json = nlohmann::json;

// Car numbers of the models: A = 0, B = 1..3, C = 4..5.
inline constexpr int kCarCount = 6;
inline constexpr int kCharacterCount = 20;
inline constexpr int kRig0Models = 10;
inline constexpr float kBetweenDist = 4;

struct Options {
  bool stage = false;  // on the course scenario's stage (the prize panel needs its level)
  int level = 1;
  Json store = Json::object();  // store keys written before the scene loads
};

struct Scene {
  game::Shop* shop = nullptr;
  game::WinACarScene* gift = nullptr;
  game::GarageScene* garage = nullptr;
  game::OtherScenes* switcher = nullptr;
  game::UIManager* ui = nullptr;
  game::PrizeUI* prize = nullptr;
  game::StageManager* stage = nullptr;
  engine::Object* Find(const std::string& path) const;
  engine::World* world = nullptr;
};

Json SceneJson(const Options& options);
// Loads the scene (named "GameScene", so that a reload loads it again) and runs one frame.
Scene Load(engine::World& world, const Options& options = {});
// The scene's parts, found again (after a reload).
Scene Find(engine::World& world);

}  // namespace showroom
