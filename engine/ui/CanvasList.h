#pragma once
// The scene's canvases in scene order, kept between frames: the UI is laid out and hit-tested
// every frame, and walking a scene of thousands of objects to find a few canvases each time
// cost more than the UI itself. The list is gathered again only after a canvas came or went
// or an object got another parent.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Canvas;

class CanvasList : public WorldSystem {
 public:
  explicit CanvasList(World& world) : world_(world) {}

  // A canvas woke or is going: gather the list again before its next use.
  void MarkChanged() { changed_ = true; }
  void SceneUnloading() override {
    all_.clear();
    changed_ = true;
  }
  // The canvases that are active and enabled, in scene order.
  std::vector<Canvas*> Active();

 private:
  World& world_;
  bool changed_ = true;
  uint64_t hierarchyVersion_ = 0;
  std::vector<Ref<Canvas>> all_;  // active or not; a destroyed one reads as null
};

}  // namespace engine
