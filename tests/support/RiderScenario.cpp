/*
 * Builds small worlds for rider tests in two ways: by creating objects and components directly, or
 * by writing a scene as JSON text to the temp folder and loading that file. The direct way finds
 * or names layers as it needs them, while the text way carries a fixed layer table and pulls a
 * template in through an include. Both leave the world unstepped by this code: World::Frame is
 * called from Step alone, so a test chooses when time starts to pass.
 */
#include "tests/support/RiderScenario.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Object.h"
#include "game/Layers.h"
#include "riders/CharacterInfo.h"
#include "riders/CharacterList.h"
#include "riders/RagdollCollider.h"
#include "riders/RagdollPlayer.h"
#include "tests/support/TempDir.h"
#include "vehicle/vehicleController.h"

namespace riderscenario {

using engine::Object;
using engine::World;

int EnsureLayer(World& world, const std::string& name) {
  if (int i = world.LayerIndex(name); i >= 0) return i;
  // The search starts at 8, so slots 0 to 7 are not handed out even when they have no name. With 8
  // and 9 taken, a new name gets 10.
  for (int i = 8; i < World::kLayerCount; ++i) {
    if (world.LayerName(i).empty()) {
      world.SetLayerName(i, name);
      return i;
    }
  }
  // Reached when the slots from 8 up all carry other names. Throwing stops the test here instead
  // of letting it go on with an object on a wrong layer.
  throw std::runtime_error("no free layer for " + name);
}

void NameGameLayers(World& world) {
  for (std::string_view name : game::layers::All) EnsureLayer(world, std::string(name));
}

namespace {

game::CharacterList* BuildRig(World& world, Object* rider, int index, int models) {
  Object* rigObject = world.CreateObject("Rig" + std::to_string(index), rider);
  auto* rig = rigObject->AddComponent<game::CharacterList>();
  Object* root = world.CreateObject("Models", rigObject);
  for (int m = 0; m < models; ++m) {
    Object* model = world.CreateObject("Model" + std::to_string(m), root);
    model->AddComponent<game::CharacterInfo>()->isGirl = m % 2 == 1;
    rig->characters.push_back(model);
  }
  Object* hip = world.CreateObject("Hip", rigObject);
  Object* spine = world.CreateObject("Spine", hip);
  // EnsureLayer names the layer if the world lacks it, so a rig can be built without a call to
  // NameGameLayers first.
  hip->SetLayer(EnsureLayer(world, std::string(game::layers::RagDoll)));
  spine->SetLayer(hip->Layer());
  for (Object* bone : {hip, spine}) bone->AddComponent<game::RagdollCollider>()->boneHip = hip;
  rig->boneHip = hip;
  rig->boneSpine03 = spine;
  return rig;
}

}  // namespace

Rider BuildRider(World& world, const std::vector<int>& modelsPerRig, Object* parent) {
  Rider r;
  r.object = world.CreateObject("Rider", parent);
  r.player = r.object->AddComponent<game::RagdollPlayer>();
  for (size_t i = 0; i < modelsPerRig.size(); ++i) {
    r.rigs.push_back(BuildRig(world, r.object, static_cast<int>(i), modelsPerRig[i]));
    // The same order goes into both lists, so index i means one rig in r.rigs and in
    // characterLists. Sizes {2, 3} give Rig0 two models and Rig1 three; an empty vector gives a
    // rider without rigs.
    r.player->characterLists.push_back(r.rigs.back());
  }
  return r;
}

game::vehicleController* BuildBareCar(World& world) {
  Object* car = world.CreateObject("Car");
  return car->AddComponent<game::vehicleController>();
}

void Step(World& world, int frames, float dt) {
  for (int i = 0; i < frames; ++i) world.Frame(dt);
}

std::string RiderTemplatePath() {
  return std::string(DASHPILE_SOURCE_DIR) + "/assets/objects/rider.json";
}
std::string PassengerTemplatePath() {
  return std::string(DASHPILE_SOURCE_DIR) + "/assets/objects/passenger.json";
}

namespace {

// This is a bare member, not a whole JSON value: the callers set it between the name and the
// objects and add the commas themselves.
constexpr const char* kLayers = R"("layers": {"8": "Car", "9": "CarBody", "10": "CarWheel",
    "11": "NPCCar", "12": "NPC", "13": "NPCCharacter", "14": "Obstacle", "15": "EndLine",
    "16": "Ground", "17": "RagDoll"})";

void LoadText(World& world, const std::string& file, const std::string& text) {
  const auto path = testsupport::TempDir() / file;
  // The stream is a temporary, closed at the end of this statement, so the text is complete on
  // disk before the world reads it.
  std::ofstream(path) << text;
  world.LoadSceneFile(path.string());
}

}  // namespace

void LoadRiderOnRoof(World& world, engine::Vec3 riderLocal) {
  std::ostringstream text;
  // The roof box is 0.2 high and centred at 0.4, so its top face lies at 0.4 + 0.1 = 0.5. That is
  // the default height of riderLocal, which puts the rider's origin on the surface.
  text << R"({"name": "RiderOnRoof", )" << kLayers << R"(,
    "objects": [
      {"name": "Roof", "layer": "CarBody",
       "components": [{"type": "Rigidbody", "mass": 1000, "isKinematic": true},
                      {"type": "BoxCollider", "size": [1.6, 0.2, 2.4], "center": [0, 0.4, 0]}],
       "children": [{"include": ")"
       << RiderTemplatePath() << R"(", "position": [)" << riderLocal.x << ", " << riderLocal.y
       << ", " << riderLocal.z << R"(]}]}
    ]})";
  LoadText(world, "rider_on_roof.json", text.str());
}

void LoadObjectFile(World& world, const std::string& path) {
  // The path is pasted between quotes as it is, so it must hold no quote or backslash.
  LoadText(world, "object_file.json",
           std::string(R"({"name": "ObjectFile", )") + kLayers + R"(, "objects": [{"include": ")" +
               path + R"("}]})");
}

}  // namespace riderscenario
