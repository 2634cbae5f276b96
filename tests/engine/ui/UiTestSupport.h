#pragma once
// Scene text, a scripted pointer and a probe component shared by the UI tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ScriptInput.h"
#include "engine/core/World.h"
#include "engine/render/Overlay2D.h"
#include "tests/support/TempDir.h"

namespace uitest {

inline std::string WriteTemp(const std::string& name, const std::string& text) {
  auto path = (testsupport::TempDir() / name).string();
  std::ofstream(path) << text;
  return path;
}

inline void LoadText(engine::World& world, const std::string& text,
                     const std::string& name = "ui.json") {
  world.LoadSceneFile(WriteTemp(name, text));
}

// A world with a screen of the given size, driven by an input script.
struct UiWorld {
  engine::World world;
  engine::ScriptInput script;

  UiWorld(int width, int height, const std::string& sceneText, const std::string& input = "")
      : script(engine::ScriptInput::Parse(input, "test input")) {
    world.GetInput().SetScreenSize(width, height);
    world.SetInputSource(&script);
    LoadText(world, sceneText);
  }
  void Frame() { world.Frame(1.0f / 60); }
  engine::Object& Find(const std::string& path) {
    engine::Object* o = world.Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  std::vector<engine::OverlayQuad>& Quads() { return world.GetSystem<engine::Overlay2D>().quads; }
};

// What the game side saw: its listed method wired to buttons, and the pointer as game code
// reads it each frame.
class UiProbe : public engine::Component {
 public:
  int pokes = 0;
  std::vector<bool> sawDown, sawUp, uiSelected;
  void Poke() { ++pokes; }
  void Update() override;
  static void Fields(engine::FieldList<UiProbe>& f) {
    f.Add("pokes", &UiProbe::pokes).Method("Poke", &UiProbe::Poke);
  }
};

}  // namespace uitest
