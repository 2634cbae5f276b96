// Skid trails and the scene's render settings, without GL.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace {

// Checks two parts of rendering by their data alone. The trail test moves an object by hand, frame
// by frame, and looks at the points its TrailRenderer lays, the strip built from them and their
// end. The settings tests load one scene after another into the same World, since what counts is
// what the second load, accepted or refused, does to the look left by the first.
constexpr float kFrame = 0.02f;

TEST(Trail, LaysPointsWhileEmittingAndForgetsThemAfterTheirLifetime) {
  engine::World world;
  engine::Object* wheel = world.CreateObject("Wheel");
  auto* trail = wheel->AddComponent<engine::TrailRenderer>();
  trail->lifetime = 0.5f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 10; ++i) {  // 0.1 per frame: a point every fifth frame
    wheel->SetPosition({0, 0, 0.1f * float(i)});
    world.Frame(kFrame);
  }
  // The points lie at z = 0 and z = 0.5; the last position, 0.9, is only 0.4 further on. Just 0.2
  // s have passed, so neither has reached its lifetime of 0.5 s.
  EXPECT_EQ(trail->Points().size(), 2u);
  std::vector<engine::Vec3> pos;
  std::vector<engine::Color> col;
  trail->BuildStrip(pos, col);
  // Each point gives two vertices, one for each side of the strip, with the older point first.
  // Colours run in step with the positions.
  ASSERT_EQ(pos.size(), 4u);
  // Flat across the direction of travel (z), width 0.3, just above the points.
  EXPECT_NEAR(glm::distance(pos[0], pos[1]), trail->width, 1e-5);
  EXPECT_NEAR(pos[0].z, pos[1].z, 1e-5);
  // The wheel moves at height 0, so a vertex's height is the lift itself.
  EXPECT_NEAR(pos[0].y, trail->lift, 1e-5);
  // The older end has faded more.
  EXPECT_LT(col[0].a, col[2].a);
  // Has to come before the jump to z = 5, which is far enough to lay another point.
  trail->emitting = false;
  wheel->SetPosition({0, 0, 5});
  // 30 frames are 0.6 s, more than the lifetime of 0.5 s.
  for (int i = 0; i < 30; ++i) world.Frame(kFrame);
  EXPECT_TRUE(trail->Points().empty());
}

TEST(RenderSettings, ComeFromTheSceneChangeAtRunTimeAndResetWithTheNextScene) {
  engine::World world;
  rendertest::LoadScene(world, R"({"render": {"ambient": [0.1, 0.2, 0.3], "fog": true,
    "fogDensity": 0.004, "fogColor": "#ff0000", "skyColor": [0, 0, 1]}, "objects": []})");
  engine::RenderSettings& s = engine::RenderSettingsOf(world);
  EXPECT_TRUE(s.fog);
  EXPECT_FLOAT_EQ(s.fogDensity, 0.004f);
  EXPECT_EQ(s.fogColor, engine::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(s.ambient.g, 0.2f);
  EXPECT_FLOAT_EQ(s.groundAmbient.g, 0.2f) << "without its own, the ground takes the sky's";
  s.fog = false;  // the stage decides at run time
  s.fogDensity = 0.002f;
  // Asks for the settings afresh to show that the change through s went to the world's own
  // settings and not to a copy.
  EXPECT_FALSE(engine::RenderSettingsOf(world).fog);
  rendertest::LoadScene(world, R"({"objects": []})", "plain.json");
  // The second scene has no "render" section, so the look goes back to RenderLook's defaults, and
  // neither the first scene's values nor the run-time changes carry over.
  EXPECT_EQ(engine::RenderSettingsOf(world).skyColor, engine::RenderLook{}.skyColor);
  EXPECT_FLOAT_EQ(engine::RenderSettingsOf(world).fogDensity, engine::RenderLook{}.fogDensity);
}

struct BadSettings {
  const char* name;
  // Raw JSON for the value of "render", which needn't be an object.
  const char* section;
  const char* message;
};

class BadRenderSection : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadRenderSection, IsRefusedAndTheOldSceneKeepsItsLook) {
  engine::World world;
  rendertest::LoadScene(world, R"({"render": {"fog": true}, "objects": []})");
  try {
    rendertest::LoadScene(
        world, std::string(R"({"render": )") + GetParam().section + R"(, "objects": []})",
        "badrender.json");
    FAIL() << "loaded " << GetParam().section;
  } catch (const engine::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("badrender.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  // The first scene turned fog on. Finding it still on shows that a refused section leaves the
  // current settings alone.
  EXPECT_TRUE(engine::RenderSettingsOf(world).fog);
}

// The number 1 is not taken as true, and a misspelt key is an error instead of being passed over.
INSTANTIATE_TEST_SUITE_P(
    Render, BadRenderSection,
    ::testing::Values(
        BadSettings{"FogNotABool", R"({"fog": 1})", "\"fog\" must be true or false"},
        BadSettings{"NegativeDensity", R"({"fogDensity": -0.1})", "\"fogDensity\" must be"},
        BadSettings{"MisspeltKey", R"({"fogColour": [1, 1, 1]})", "unknown key 'fogColour'"},
        BadSettings{"NotAColour", R"({"ambient": "grey"})", "ambient"},
        BadSettings{"GroundNotAColour", R"({"groundAmbient": 3})",
                    "\"groundAmbient\" must be a colour"},
        BadSettings{"NotAnObject", R"([1, 2])", "\"render\" must be an object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
