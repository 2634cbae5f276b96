// Fuzzes the input-script parser, and feeds what it accepts to the input state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/ScriptInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    engine::ScriptInput script = engine::ScriptInput::Parse(text, "fuzz");
    engine::Input input;
    input.SetScreenSize(540, 960);
    for (long frame = 0; frame < 8; ++frame) {
      input.BeginFrame();
      script.Feed(frame, input);
    }
  } catch (const engine::ScriptError&) {
  }
  return 0;
}
