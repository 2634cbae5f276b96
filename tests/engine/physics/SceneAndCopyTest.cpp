// Physics from scene files (the "physics" section, materials, colliders, joints) and copies
// of objects that carry bodies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneError.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "tests/support/PhysicsScenes.h"
#include "tests/support/TempDir.h"

using namespace physicsscenes;
using engine::Rigidbody;
using engine::Vec3;

namespace {

// Writes the text under the test temp directory and returns its full path. The unnamed stream is
// destroyed at the end of its statement, which flushes and closes the file before a caller loads
// it. Writing the same name again replaces the earlier text, as the bad scene cases do with
// bad.json.
std::string WriteScene(const std::string& name, const std::string& text) {
  auto path = (testsupport::TempDir() / name).string();
  std::ofstream(path) << text;
  return path;
}

// The ground's top face lies at -0.5 + 0.5 = 0, and the slab reaches down to -1. Only the Car and
// Ground layers ignore each other, so the crate, which names no layer, still lands on the ground.
// The joint names its connected body by object name, and the arm has no gravity of its own.
const char* kScene = R"({
  "layers": {"8": "Car", "9": "Ground"},
  "assets": {"physicMaterials": {
    "Ice": {"dynamicFriction": 0, "staticFriction": 0, "frictionCombine": "Minimum"},
    "Rubber": {"dynamicFriction": 1, "bounciness": 0.9, "bounceCombine": "Maximum"}}},
  "physics": {"gravity": [0, -5, 0], "defaultContactOffset": 0.001,
              "ignore": [["Car", "Ground"]]},
  "objects": [
    {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Car", "layer": "Car", "position": [0, 2, 0],
     "components": [{"type": "Rigidbody", "mass": 2, "drag": 0.5},
                    {"type": "BoxCollider", "size": [1, 0.5, 2], "material": "Ice"}]},
    {"name": "Crate", "position": [3, 2, 0],
     "components": [{"type": "Rigidbody"},
                    {"type": "SphereCollider", "radius": 0.5, "material": "Rubber"}]},
    {"name": "Arm", "position": [6, 3, 0],
     "components": [{"type": "Rigidbody", "useGravity": false},
                    {"type": "CapsuleCollider", "radius": 0.1, "height": 1, "direction": 0},
                    {"type": "CharacterJoint", "connectedBody": "Crate",
                     "lowTwistLimit": {"limit": -30}, "highTwistLimit": {"limit": 30},
                     "swing1Limit": {"limit": 10, "bounciness": 0.5},
                     "twistLimitSpring": {"spring": 100, "damper": 2}}]}
  ]})";

TEST(SceneFile, PhysicsSectionMaterialsCollidersAndJointsLoad) {
  World world;
  world.LoadSceneFile(WriteScene("physics.json", kScene));
  auto& physics = world.GetSystem<engine::PhysicsWorld>();
  EXPECT_EQ(physics.Gravity(), Vec3(0, -5, 0));
  EXPECT_FLOAT_EQ(physics.DefaultContactOffset(), 0.001f);
  EXPECT_FALSE(physics.LayersCollide("Car", "Ground"));
  EXPECT_TRUE(physics.LayersCollide("Car", "Car"));
  EXPECT_TRUE(physics.LayersCollide("Default", "Ground"));

  Object* car = world.Find("Car");
  auto* box = car->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(box->material);
  EXPECT_EQ(box->material->name, "Ice");
  EXPECT_EQ(box->material->frictionCombine, engine::PhysicMaterialCombine::Minimum);
  auto* joint = world.Find("Arm")->GetComponent<engine::CharacterJoint>();
  // The scene gives only the string "Crate"; loading must have turned it into that object's
  // Rigidbody.
  EXPECT_EQ(joint->connectedBody.Get(), world.Find("Crate")->GetComponent<Rigidbody>());
  EXPECT_FLOAT_EQ(joint->swing1Limit.bounciness, 0.5f);
  EXPECT_FLOAT_EQ(joint->twistLimitSpring.spring, 100);

  // A car resting on the slab would stay near y 0.25, half its 0.5 height above the top face.
  // Passing -2 puts it below the slab's underside at -1, so it can't merely have sunk in.
  for (int i = 0; i < 100; ++i) world.Frame(engine::Time::kFixedStep);
  // The car falls through the ground it ignores, at the scene's gravity.
  EXPECT_LT(car->Position().y, -2);
  EXPECT_NEAR(world.Find("Crate")->Position().y, 0.5f, 0.05f);
  // The arm hangs on to the crate.
  EXPECT_NEAR(glm::distance(world.Find("Arm")->Position(), world.Find("Crate")->Position()),
              glm::distance(Vec3(6, 3, 0), Vec3(3, 2, 0)), 0.05f);
}

// The second scene has no physics section, so both the gravity of -5 and the ignored layer pair
// must be dropped when it loads, not carried over from the first.
TEST(SceneFile, NextSceneStartsFromDefaultSettings) {
  World world;
  world.LoadSceneFile(WriteScene("physics.json", kScene));
  world.LoadSceneFile(WriteScene("plain.json", R"({"objects": []})"));
  auto& physics = world.GetSystem<engine::PhysicsWorld>();
  EXPECT_EQ(physics.Gravity(), Vec3(0, -9.81f, 0));
  // Layers are asked for by number here, since the second scene gives 8 and 9 no names.
  EXPECT_TRUE(physics.LayersCollide(8, 9));
}

struct BadCase {
  const char* name;
  const char* text;
  // A part of the expected error text, not the whole of it.
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadScene : public ::testing::TestWithParam<BadCase> {};

// Each case must make the load throw a SceneError whose text holds both the expected fragment and
// the file name. Another exception type isn't caught here and fails the test.
TEST_P(BadScene, IsRefusedWithAMessageNamingWhatIsWrong) {
  World world;
  // Made before the load, so a loader that cleared the world before finding the error would lose
  // it.
  world.CreateObject("Kept");
  try {
    world.LoadSceneFile(WriteScene("bad.json", GetParam().text));
    // FAIL returns from the test, so a scene that loads by mistake is reported once and the check
    // on the old object is skipped.
    FAIL() << "loaded";
  } catch (const engine::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
  }
  EXPECT_NE(world.Find("Kept"), nullptr);  // the old scene stays
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScene,
    ::testing::Values(
        BadCase{"UnknownLayer",
                R"({"layers": {"8": "Car"}, "physics": {"ignore": [["Car", "Grond"]]}})",
                "'ignore' names layer 'Grond'"},
        BadCase{"IgnoreNotPairs", R"({"physics": {"ignore": ["Default"]}})",
                "pairs of layer names"},
        BadCase{"Gravity", R"({"physics": {"gravity": [0, -9.81]}})",
                "'gravity' must be a list of 3"},
        BadCase{"Offset", R"({"physics": {"defaultContactOffset": 0}})", "above 0"},
        BadCase{"UnknownSetting", R"({"physics": {"gravty": [0, 0, 0]}})",
                "unknown setting 'gravty'"},
        BadCase{"MaterialKey", R"({"assets": {"physicMaterials": {"M": {"friction": 1}}}})",
                "unknown physic material setting 'friction'"},
        BadCase{"MaterialCombine",
                R"({"assets": {"physicMaterials": {"M": {"bounceCombine": "Avg"}}}})",
                "'bounceCombine' is 'Avg'"},
        BadCase{"Bounciness", R"({"assets": {"physicMaterials": {"M": {"bounciness": 2}}}})",
                "'bounciness' is"},
        BadCase{"JointLimitPart",
                R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody"},
                    {"type": "CharacterJoint", "swing1Limit": {"lim": 5}}]}]})",
                "unknown part 'lim'"},
        BadCase{"JointLimitNotObject",
                R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody"},
                    {"type": "HingeJoint", "limits": 5}]}]})",
                "expected an object of min, max, bounciness"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- materials

struct BounceCase {
  const char* name;
  // Bounciness of each surface, from 0 for dead to 1 for fully bouncy.
  float ball, floor;
  // Set on the ball's material alone; the floor's keeps its default rule.
  engine::PhysicMaterialCombine rule;
  bool bounces;
};

void PrintTo(const BounceCase& c, std::ostream* os) {
  *os << c.name;
}

class Bounce : public ::testing::TestWithParam<BounceCase> {};

// The ball drops from 3 and touches down with its centre near 0.5, a fall of about 2.5. A
// bounciness of 0.5, the average of 1 and 0, gives back about a quarter of that height, so the
// peak is near 1.1 and under the 1.5 limit. A bounciness of 1 brings it back close to 3.
TEST_P(Bounce, CombineRuleOfTheTwoSurfacesDecides) {
  const BounceCase& c = GetParam();
  Sim sim;
  auto floorMat = std::make_shared<engine::PhysicMaterial>();
  floorMat->bounciness = c.floor;
  auto ballMat = std::make_shared<engine::PhysicMaterial>();
  ballMat->bounciness = c.ball;
  ballMat->bounceCombine = c.rule;
  Floor(sim.world)->GetComponent<engine::BoxCollider>()->material = floorMat;
  Object* ball = Sphere(sim.world, {0, 3, 0});
  ball->GetComponent<engine::SphereCollider>()->material = ballMat;
  float highest = 0;
  bool landed = false;
  for (int i = 0; i < 120; ++i) {
    sim.Step();
    if (ball->Position().y < 0.6f) landed = true;
    // Heights count only after the first landing; otherwise the starting height of 3 would pass
    // the limit in every case.
    if (landed) highest = std::max(highest, ball->Position().y);
  }
  EXPECT_EQ(highest > 1.5f, c.bounces) << highest;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Bounce,
    ::testing::Values(
        BounceCase{"AverageOfBouncyAndDead", 1, 0, engine::PhysicMaterialCombine::Average, false},
        BounceCase{"MaximumTakesTheBouncy", 1, 0, engine::PhysicMaterialCombine::Maximum, true},
        BounceCase{"MinimumTakesTheDead", 1, 0, engine::PhysicMaterialCombine::Minimum, false},
        BounceCase{"BothBouncyAverage", 1, 1, engine::PhysicMaterialCombine::Average, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Friction, IceSlidesFurtherThanTheDefaultSurface) {
  Sim sim;
  Floor(sim.world);
  auto ice = std::make_shared<engine::PhysicMaterial>();
  ice->dynamicFriction = ice->staticFriction = 0;
  ice->frictionCombine = engine::PhysicMaterialCombine::Minimum;
  Object* plain = Box(sim.world, {-2, 0.5f, 0}, {1, 1, 1}, 1, "Plain");
  Object* slick = Box(sim.world, {2, 0.5f, 0}, {1, 1, 1}, 1, "Slick");
  slick->GetComponent<engine::BoxCollider>()->material = ice;
  // A few steps let both boxes settle into contact before they are pushed.
  sim.Step(5);
  for (Object* o : {plain, slick}) o->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  sim.Simulate(2);
  EXPECT_LT(plain->Position().z, 3);
  // Without friction the box keeps its speed: 5 for 2 seconds is 10.
  EXPECT_NEAR(slick->Position().z, 10, 0.3f);
  // A material changed at run time is used by new contacts.
  plain->GetComponent<engine::BoxCollider>()->material = ice;
  // Lifting the box breaks its contact with the floor, so landing again makes a new one that uses
  // the ice.
  plain->SetPosition(plain->Position() + Vec3(0, 0.2f, 0));
  sim.Step(15);
  plain->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  // The start is taken after the push, so the earlier slide doesn't count towards the 5 units of
  // this second.
  const float z = plain->Position().z;
  sim.Simulate(1);
  EXPECT_NEAR(plain->Position().z - z, 5, 0.3f);
}

// ---------------------------------------------------------------- copies

TEST(Copy, CopiesOfATemplateWithABodyAreIndependentWorkingBodies) {
  Sim sim;
  Floor(sim.world);
  Object* tpl = Box(sim.world, {0, 5, 0}, {1, 1, 1}, 3, "Template");
  Object* foot = sim.world.CreateObject("Foot", tpl);
  // The sphere's bottom is 0.75 + 0.25 = 1 below the object, lower than the box's own bottom at
  // 0.5, so the foot is what touches the floor.
  foot->SetLocalPosition({0, -0.75f, 0});
  foot->AddComponent<engine::SphereCollider>()->radius = 0.25f;
  auto* rb = tpl->GetComponent<Rigidbody>();
  rb->drag = 0.7f;
  rb->SetCenterOfMass({0, -0.9f, 0});  // below the foot's centre: it stands up
  tpl->SetActive(false);

  Object* a = sim.world.Instantiate(*tpl, Vec3(-3, 2, 0), engine::Identity());
  Object* b = sim.world.Instantiate(*tpl, Vec3(3, 4, 0), engine::Identity());
  a->SetActive(true);
  b->SetActive(true);
  sim.Step();
  // Two copies are counted; the inactive template adds no body.
  EXPECT_EQ(sim.physics.BodyCount(), 2u);
  auto* ra = a->GetComponent<Rigidbody>();
  // Mass and drag are public fields while the centre of mass goes through a setter; a copy has to
  // carry both kinds.
  EXPECT_FLOAT_EQ(ra->mass, 3);
  EXPECT_FLOAT_EQ(ra->drag, 0.7f);
  EXPECT_EQ(ra->CenterOfMass(), Vec3(0, -0.9f, 0));
  b->GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
  sim.Simulate(3);
  // Both stand on their foot sphere (its bottom at 1 below the object); only b moved along z.
  EXPECT_NEAR(a->Position().y, 1, 0.05f);
  EXPECT_NEAR(b->Position().y, 1, 0.05f);
  EXPECT_NEAR(a->Position().x, -3, 0.05f);
  EXPECT_NEAR(a->Position().z, 0, 0.05f);
  EXPECT_GT(b->Position().z, 1);
  EXPECT_EQ(tpl->Position(), Vec3(0, 5, 0));  // the template stayed out of it
  // Destroying one copy leaves the other working.
  sim.world.Destroy(a);
  sim.Step();
  // An impulse of 200 on a mass of 3 gives about 67 units per second upwards, so 0.3 seconds lifts
  // the copy far past 3 despite drag and gravity.
  b->GetComponent<Rigidbody>()->AddForce({0, 200, 0}, engine::ForceMode::Impulse);
  sim.Simulate(0.3f);
  EXPECT_GT(b->Position().y, 3);
}

// A reference to a body inside the copied tree must point at the copy's own body, not at the
// original's.
TEST(Copy, JointInsideTheCopyTiesTheCopiedBodies) {
  Sim sim;
  Object* root = sim.world.CreateObject("Rig");
  Object* post = Box(sim.world, {0, 5, 0}, {0.3f, 0.3f, 0.3f}, 1, "Post");
  post->SetParent(root);
  // A kinematic post isn't pulled down by gravity, so a weight that stays at y 5 is being held by
  // its joint.
  post->GetComponent<Rigidbody>()->isKinematic = true;
  Object* weight = Box(sim.world, {1, 5, 0}, {0.3f, 0.3f, 0.3f}, 1, "Weight");
  weight->SetParent(root);
  weight->AddComponent<engine::FixedJoint>()->connectedBody = post->GetComponent<Rigidbody>();
  Object* copy = sim.world.Instantiate(*root, Vec3(10, 0, 0), engine::Identity());
  auto* copiedJoint = copy->FindPath("Weight")->GetComponent<engine::FixedJoint>();
  EXPECT_EQ(copiedJoint->connectedBody.Get(), copy->FindPath("Post")->GetComponent<Rigidbody>());
  sim.Simulate(1);
  // Each weight hangs on its own post.
  EXPECT_NEAR(copy->FindPath("Weight")->Position().y, 5, 0.05f);
  // The root moves by 10 and the weight sits 1 beside its post, hence 11; the original stays at 1.
  EXPECT_NEAR(copy->FindPath("Weight")->Position().x, 11, 0.05f);
  EXPECT_NEAR(weight->Position().x, 1, 0.05f);
}

}  // namespace
