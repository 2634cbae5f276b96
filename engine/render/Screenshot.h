#pragma once
// What the game may ask of the picture on screen: a screenshot written to a file after the
// next drawn frame, or the frame's pixels as PNG bytes (the share picture). A run that draws
// nothing (headless without GL) never fulfils a request; the requests are dropped with the
// scene.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// PNG file bytes of an RGBA picture; empty when the picture is empty or malformed.
std::vector<uint8_t> EncodePng(const Picture& picture);

// Writes the picture as a PNG file; false, with a log line naming the file, when it cannot.
bool SavePngFile(const std::string& path, const Picture& picture);

// Pending requests; the renderer serves them after each frame it draws.
class ScreenshotQueue : public WorldSystem {
 public:
  explicit ScreenshotQueue(World&) {}
  struct Request {
    std::string path;                          // written as PNG when not empty
    std::function<void(const Picture&)> done;  // called with the frame when set
  };
  std::vector<Request> pending;
  void SceneUnloading() override { pending.clear(); }
};

void RequestScreenshot(World& world, const std::string& path);
void RequestPicture(World& world, std::function<void(const Picture&)> done);

}  // namespace engine
