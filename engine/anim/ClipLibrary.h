#pragma once
// The animation clips a world's scenes parsed, kept by the description they were parsed from.
// A clip never changes once parsed, so a reload of an unchanged scene file takes the clip it
// parsed before instead of parsing the keys again. A description is found by its address in
// the scene document it lies in (LoadContext::Document), and only there: the document is held
// with the clip, so the address keeps naming the same description, and an edited file is a new
// document whose descriptions are parsed anew. What a load did not ask for is let go when the
// next scene replaces it.
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"

namespace engine {

class ClipLibrary : public WorldSystem {
 public:
  explicit ClipLibrary(World&) {}

  // The clip parsed from `desc` in `document`, or null (none kept, or no document).
  std::shared_ptr<AnimationClip> Find(const Json& desc,
                                      const std::shared_ptr<const Json>& document);
  // Keeps the clip parsed from `desc` in `document` (nothing without a document).
  void Keep(const Json& desc, const std::shared_ptr<const Json>& document,
            std::shared_ptr<AnimationClip> clip);

  size_t Kept() const { return kept_.size(); }

  // Drops what was not asked for since the last scene was replaced.
  void SceneUnloading() override;

 private:
  struct Entry {
    std::shared_ptr<const Json> document;  // held, so the address keeps naming the same value
    std::shared_ptr<AnimationClip> clip;
    bool used = true;
  };
  std::unordered_map<const Json*, Entry> kept_;
};

}  // namespace engine
