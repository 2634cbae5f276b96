#include "app/HeadlessRun.h"

#include <iostream>
#include <map>
#include <memory>

#include "app/Autopilot.h"
#include "app/Session.h"
#include "app/TraceFile.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiOverlay.h"

namespace app {

namespace {

std::optional<engine::ScriptInput> LoadScript(const Options& o) {
  if (o.input.empty()) return engine::ScriptInput();
  return engine::ScriptInput::FromFile(o.input);
}

// Draws only in the frames that want a picture: a --screenshot-at frame, or one in which the
// game asked for a screenshot. The off-screen context is made on first need.
class Pictures {
 public:
  explicit Pictures(const Options& o) : options_(o) {
    for (auto& s : o.screenshots) byFrame_.emplace(s.frame, s.path);
  }
  // False when a picture was wanted and none could be made.
  bool AfterFrame(engine::World& world, long frame) {
    auto [begin, end] = byFrame_.equal_range(frame);
    auto* queue = world.FindSystem<engine::ScreenshotQueue>();
    const bool gameWants = queue && !queue->pending.empty();
    if (begin == end && !gameWants) return true;
    if (!renderer_) renderer_ = engine::Renderer::CreateOffscreen(options_.width, options_.height);
    if (!renderer_) {
      std::cerr << "dashpile: no off-screen OpenGL context, so no screenshot can be taken\n";
      return false;
    }
    world.GetSystem<engine::UiOverlay>().Rebuild();
    world.GetSystem<engine::AnimationSystem>().PoseForDrawing();
    renderer_->Draw(world);
    for (auto it = begin; it != end; ++it)
      if (!renderer_->SavePng(it->second)) return false;
    return true;
  }

 private:
  // Held by reference, so the options must outlive this object.
  const Options& options_;
  std::multimap<long, std::string> byFrame_;
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace

int RunHeadless(const Options& options) {
  std::optional<engine::ScriptInput> script;
  try {
    script = LoadScript(options);
  } catch (const engine::ScriptError& e) {
    std::cerr << "dashpile: bad input script: " << e.what() << "\n";
    return 2;
  }
  TraceFile trace;
  if (!trace.Open(options, false)) return 2;

  std::unique_ptr<Session> session = Session::Start(options);
  if (!session) return 1;
  engine::World& world = session->World();
  // The UI is laid out, and the figures that are only drawn are posed, only for the frames
  // that are drawn.
  world.GetSystem<engine::UiOverlay>().SetRebuildEachFrame(false);
  world.GetSystem<engine::AnimationSystem>().SetPoseEachFrame(false);
  std::optional<Autopilot> autopilot;
  if (options.autopilot) autopilot.emplace(world, &*script);
  world.SetInputSource(autopilot ? static_cast<engine::InputSource*>(&*autopilot) : &*script);
  Pictures pictures(options);

  for (long frame = 0; frame < options.frames; ++frame) {
    world.Frame(options.frameTime);
    if (!pictures.AfterFrame(world, frame)) return 1;
    trace.AfterFrame(world, frame);
  }
  world.SetInputSource(nullptr);
  world.UnloadForExit();
  return trace.Close() ? 0 : 1;
}

}  // namespace app
