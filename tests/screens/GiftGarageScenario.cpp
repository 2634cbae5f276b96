/*
 * Builds a small showroom scene as JSON, loads it into a world and hands the tests pointers to its
 * parts. Load writes the wanted store keys, loads what SceneJson returns, runs a frame and lets
 * Find collect the components. SceneJson starts from a bare road or a course stage and appends the
 * models, shop, gift stage, garage, panels and switcher. These refer to one another by path
 * strings such as "Gift/Box", so a name and the paths that mention it have to change together.
 */
#include "tests/screens/GiftGarageScenario.h"

#include "economy/Shop.h"
#include "engine/store/StoreSystem.h"
#include "screens/GarageScene.h"
#include "screens/OtherScenes.h"
#include "screens/PrizeUI.h"
#include "screens/UIManager.h"
#include "screens/WinACarScene.h"
#include "stage/StageManager.h"
#include "tests/support/CourseScenario.h"
#include "tests/support/VehicleScenario.h"

namespace showroom {

namespace vs = vehiclescenario;

namespace {

// Rewrites in place, at any depth, the strings that start with "Car/" so that they point below
// path: "Car/Body" with path "Cars/B" becomes "Cars/B/Body". Cutting three characters keeps the
// slash. Object keys are left alone, since iterating a Json object visits its values.
void MoveUnder(Json& j, const std::string& path) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.rfind("Car/", 0) == 0) j = path + s.substr(3);
  } else if (j.is_structured()) {
    for (auto& item : j) MoveUnder(item, path);
  }
}

// A model under Cars: `colours` materials (none: -1), its rank and speed, a painted door.
Json Model(const std::string& name, int colours, int stars, float speed) {
  vs::CarSpec setup;
  setup.rider = true;
  setup.controller = {{"rankStar", stars}, {"level", speed}};
  Json car = vs::CarObject(setup);
  car["name"] = name;
  car["active"] = false;
  // References that begin at "Car/" suit a car at the top of the scene, while this one hangs under
  // Cars. Without the rewrite the three models would share the same paths.
  MoveUnder(car, "Cars/" + name);
  // With -1 the component is left out altogether, which is not the same as 0, an empty material
  // list.
  if (colours >= 0) {
    Json materials = Json::array();
    // The red of material c is 0.1 x (c + 1), so 0.1 to 0.3 here, and a test can read the colour
    // number back from a painted door.
    for (int c = 0; c < colours; ++c) materials.push_back({{"color", {0.1 * (c + 1), 0, 0}}});
    car["components"].push_back({{"type", "VehicleMaterial"}, {"materials", materials}});
  }
  // The parts go into the Body and not beside it, because the tests look for Door, Fan and Wiper
  // directly below the prize car, which is a Body.
  for (auto& child : car["children"])
    if (child["name"] == "Body") {
      auto& parts = child["children"];
      parts.push_back({{"name", "Door"},
                       {"components", Json::array({{{"type", "MeshRenderer"},
                                                    {"mesh", {{"shape", "box"}}},
                                                    {"material", {{"color", {0.9, 0.9, 0.9}}}}},
                                                   {{"type", "PaintPart"}}})}});
      // Animated parts: the fan keeps turning on the prize display, the wiper does not.
      parts.push_back({{"name", "Fan"},
                       {"components", Json::array({{{"type", "Animator"}}, {{"type", "Goat"}}})}});
      parts.push_back({{"name", "Wiper"}, {"components", Json::array({{{"type", "Animator"}}})}});
    }
  return car;
}

Json Plain(const std::string& name, bool active = true) {
  return {{"name", name}, {"active", active}};
}

// Json::array makes the list explicit: braces around one Json value may be read as a copy of it
// instead of an array of one.
Json With(const std::string& name, const Json& component, bool active = true) {
  return {{"name", name}, {"active", active}, {"components", Json::array({component})}};
}

Json GiftStage() {
  const std::string rider = std::string(DASHPILE_ASSETS_DIR) + "/objects/rider.json";
  // The rank lists hold one model each and star1Characters one rider, so a pick from a list has a
  // single outcome. Expected in the gift tests relies on that.
  Json gift = {{"type", "WinACarScene"},
               {"carsRoot", "Cars"},
               {"newCarPoint", "Gift/Point"},
               {"presentBox", "Gift/Box"},
               {"winCarSound1", "Win1"},
               {"winCarSound2", "Win2"},
               {"winCarSound3", "Win3"},
               {"newCarEffect", "Gift/Effect"},
               {"speedBar", "Gift/Speed"},
               {"winACarButton", "Gift/OpenButton"},
               {"changeToNewCarDialog", "Gift/Dialog"},
               {"rankStar1Image", "Gift/Star1"},
               {"rankStar2Image", "Gift/Star2"},
               {"rankStar3Image", "Gift/Star3"},
               {"star1Cars", {"Cars/A"}},
               {"star2Cars", {"Cars/B"}},
               {"star3Cars", {"Cars/C"}},
               {"star1Characters", {"Gift/Figures"}}};
  // Effect and Dialog start hidden because a test watches the opening bring them up. Box and
  // OpenButton start visible because it expects them to vanish.
  return {{"name", "Gift"},
          {"position", {300, 0, 0}},
          {"components", Json::array({gift, {{"type", "AudioSource"}, {"playOnAwake", false}}})},
          {"children",
           Json::array({{{"name", "Point"}, {"position", {300, 1, 10}}, {"rotation", {0, 150, 0}}},
                        Plain("Box"),
                        Plain("Effect", false),
                        With("Speed", {{"type", "Slider"}}),
                        Plain("OpenButton"),
                        Plain("Dialog", false),
                        Plain("Star1"),
                        Plain("Star2"),
                        Plain("Star3"),
                        {{"include", rider}, {"name", "Figures"}, {"active", false}}})}};
}

Json Garage() {
  Json garage = {{"type", "GarageScene"},
                 {"carsRoot", "Cars"},
                 {"carCenterPosition", "Garage/Centre"},
                 {"betweenDist", kBetweenDist},
                 {"scrollbar", "Garage/Scroll"},
                 {"speedBar", "Garage/Speed"},
                 {"selectCar", "Garage/SelectCar"},
                 {"lockImage", "Garage/LockCar"},
                 {"selectedCar", "Garage/ChosenCar"},
                 {"rankStar1Image", "Garage/Star1"},
                 {"rankStar2Image", "Garage/Star2"},
                 {"rankStar3Image", "Garage/Star3"},
                 {"selectCharacter", "Garage/SelectCharacter"},
                 {"lockImageCharacter", "Garage/LockCharacter"},
                 {"selectedCharacter", "Garage/ChosenCharacter"},
                 {"characterSlider", "Garage/CharacterSlider"},
                 {"vehicleSlider", "Garage/CarSlider"}};
  Json children =
      Json::array({{{"name", "Centre"}, {"position", {-300, 0, 10}}, {"rotation", {0, 200, 0}}},
                   With("Scroll", {{"type", "Scrollbar"}}),
                   With("Speed", {{"type", "Slider"}}),
                   With("CarSlider", {{"type", "Slider"}, {"wholeNumbers", true}}),
                   With("CharacterSlider", {{"type", "Slider"}, {"wholeNumbers", true}})});
  // These names must equal the last part of the paths given to the GarageScene above.
  for (const char* sign : {"SelectCar", "LockCar", "ChosenCar", "Star1", "Star2", "Star3",
                           "SelectCharacter", "LockCharacter", "ChosenCharacter"})
    children.push_back(Plain(sign));
  return {{"name", "Garage"},
          {"position", {-300, 0, 0}},
          {"components", Json::array({garage})},
          {"children", children}};
}

Json Panels(bool stage) {
  Json ui = {{"type", "UIManager"}};
  Json children = Json::array();
  // One string serves as the UIManager field, the object's name and the end of its path, so the
  // three cannot drift apart. The panels all start hidden.
  for (const char* panel : {"mainUI", "inGameUI", "pauseUI", "saveMeUI", "resultUI", "garageUI",
                            "winACarUI", "coinUI", "prizeUI"}) {
    ui[panel] = std::string("UI/") + panel;
    children.push_back(Plain(panel, false));
  }
  Json prize = {{"type", "PrizeUI"},
                {"clearSlider", "UI/prizeUI/Bar"},
                {"nextButton", "UI/prizeUI/Next"},
                {"unlockButton", "UI/prizeUI/Unlock"},
                {"loseItButton", "UI/prizeUI/LoseIt"},
                {"unlockMsg", "UI/prizeUI/Message"}};  // finds the gift screen and switcher
  // The buttons and the message of the prize panel start hidden, so a test that finds one active
  // knows that the game switched it on.
  for (auto& child : children)
    if (child["name"] == "prizeUI") {
      child["components"] = Json::array({prize});
      child["children"] =
          Json::array({With("Bar", {{"type", "Slider"}}), Plain("Next", false),
                       Plain("Unlock", false), Plain("LoseIt", false), Plain("Message", false)});
    }
  if (stage) ui["playerCar"] = nullptr;
  return {{"name", "UI"}, {"components", Json::array({ui})}, {"children", children}};
}

Json ShowroomObjects(bool stage) {
  // The order fixes the car numbers: a model takes one number per colour, or one if it has no
  // materials. That makes 1 + 3 + 2 = 6, the value of kCarCount. Adding, moving or recolouring a
  // model shifts the numbers the tests expect.
  Json models =
      Json::array({Model("A", -1, 1, 0.1f), Model("B", 3, 2, 0.2f), Model("C", 2, 3, 0.25f)});
  Json shop = {{"type", "Shop"}, {"carsRoot", "Cars"}};
  if (stage) shop["stageManager"] = "Stage";
  return Json::array({{{"name", "Cars"}, {"position", {0, 0, 0}}, {"children", models}},
                      With("Shop", shop),
                      GiftStage(),
                      Garage(),
                      Panels(stage),
                      With("Switcher", {{"type", "OtherScenes"},
                                        {"winACarScene", "Gift"},
                                        {"winACarUI", "UI/winACarUI"},
                                        {"garageScene", "Garage"},
                                        {"garageUI", "UI/garageUI"},
                                        {"coinUI", "UI/coinUI"},
                                        {"uiManager", "UI"}}),
                      With("Ads", {{"type", "ADManagerForThisGame"}, {"isADEnable", false}})});
}

}  // namespace

// Needs the world that showroom::Find stores; a default Scene has none. The fixtures use the
// result without a check, so the path has to exist.
engine::Object* Scene::Find(const std::string& path) const {
  return world->Find(path);
}

Json SceneJson(const Options& options) {
  Json scene;
  if (options.stage) {
    coursescenario::StageSpec spec;
    spec.level = options.level;
    scene = coursescenario::StageScene(spec);
  } else {
    scene = vs::Scene(vs::RoadObjects({}));
  }
  for (auto& o : ShowroomObjects(options.stage)) scene["objects"].push_back(o);
  scene["name"] = "GameScene";
  // The names match the winCarSound fields of the gift stage. The assignment replaces the whole
  // clips entry, so a clip that a base scene needs would have to be listed here too.
  scene["assets"]["clips"] = {
      {"Win1", {{"synth", "jingle"}, {"seconds", 0.3}, {"frequency", 523}, {"notes", {0, 4}}}},
      {"Win2", {{"synth", "jingle"}, {"seconds", 0.3}, {"frequency", 659}, {"notes", {0, 3}}}},
      {"Win3", {{"synth", "jingle"}, {"seconds", 0.3}, {"frequency", 784}, {"notes", {0, 5}}}}};
  return scene;
}

// Passing true lets the search reach hidden objects, which is needed because the gift stage, the
// garage and the prize panel are off at the start. The pointers belong to the scene loaded at this
// moment and are stale after a reload.
Scene Find(engine::World& world) {
  Scene s;
  s.world = &world;
  s.shop = world.FindFirst<game::Shop>(true);
  s.gift = world.FindFirst<game::WinACarScene>(true);
  s.garage = world.FindFirst<game::GarageScene>(true);
  s.switcher = world.FindFirst<game::OtherScenes>(true);
  s.ui = world.FindFirst<game::UIManager>(true);
  s.prize = world.FindFirst<game::PrizeUI>(true);
  s.stage = world.FindFirst<game::StageManager>(true);
  return s;
}

// The store keys go in before the scene, so that its components find them when they start. The
// values must be numbers, because get<int> throws on a string.
Scene Load(engine::World& world, const Options& options) {
  auto& store = engine::StoreOf(world);
  for (auto& [key, value] : options.store.items()) store.SetInt(key, value.get<int>());
  vs::LoadScene(world, SceneJson(options), "showroom.json");
  vs::RunFrames(world, 1);
  return Find(world);
}

}  // namespace showroom
