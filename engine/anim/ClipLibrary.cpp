/*
 * Caches parsed clips by description address, dropping those that go unused between two scene
 * unloads.
 */
#include "engine/anim/ClipLibrary.h"

namespace engine {

std::shared_ptr<AnimationClip> ClipLibrary::Find(const Json& desc,
                                                 const std::shared_ptr<const Json>& document) {
  auto it = kept_.find(&desc);
  if (it == kept_.end() || it->second.document != document) return nullptr;
  it->second.used = true;
  return it->second.clip;
}

void ClipLibrary::Keep(const Json& desc, const std::shared_ptr<const Json>& document,
                       std::shared_ptr<AnimationClip> clip) {
  if (document) kept_.insert_or_assign(&desc, Entry{document, std::move(clip), true});
}

void ClipLibrary::SceneUnloading() {
  // Sweep first, then clear the marks: a surviving clip must be found again before the next unload
  // to stay.
  std::erase_if(kept_, [](const auto& e) { return !e.second.used; });
  for (auto& [desc, e] : kept_) e.used = false;
}

}  // namespace engine
