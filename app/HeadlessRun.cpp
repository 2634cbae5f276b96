#include "app/HeadlessRun.h"

#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptInput.h"
#include "engine/core/Trace.h"

namespace app {

namespace {

std::optional<engine::ScriptInput> LoadScript(const Options& o) {
  if (o.input.empty()) return engine::ScriptInput();
  return engine::ScriptInput::FromFile(o.input);
}

}  // namespace

int RunHeadless(const Options& options) {
  std::optional<engine::ScriptInput> script;
  try {
    script = LoadScript(options);
  } catch (const engine::ScriptError& e) {
    std::cerr << "dashpile: bad input script: " << e.what() << "\n";
    return 2;
  }
  std::ofstream trace;
  if (!options.trace.empty()) {
    trace.open(options.trace, std::ios::trunc);
    if (!trace) {
      std::cerr << "dashpile: cannot write the trace file '" << options.trace << "'\n";
      return 2;
    }
  }

  std::unique_ptr<Session> session;
  try {
    session = std::make_unique<Session>(options);
  } catch (const std::exception& e) {
    std::cerr << "dashpile: " << e.what() << "\n";
    return 1;
  }
  engine::World& world = session->World();
  world.SetInputSource(&*script);

  for (long frame = 0; frame < options.frames; ++frame) {
    world.Frame(options.frameTime);
    if (trace.is_open() && frame % options.traceEvery == 0)
      trace << engine::TraceLine(world).dump() << "\n";
  }
  world.SetInputSource(nullptr);
  if (trace.is_open()) {
    trace.flush();
    if (!trace) {
      std::cerr << "dashpile: writing the trace file '" << options.trace << "' failed\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace app
