/*
 * Caches the world's canvases, gathering them again only when marked changed or the hierarchy
 * version differs.
 */
#include "engine/ui/CanvasList.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::vector<Canvas*> CanvasList::Active() {
  if (changed_ || hierarchyVersion_ != world_.HierarchyVersion()) {
    all_.clear();
    // Inactive ones are kept too, because activity is tested on each call.
    for (Canvas* c : world_.FindAll<Canvas>(/*includeInactive=*/true)) all_.emplace_back(c);
    changed_ = false;
    hierarchyVersion_ = world_.HierarchyVersion();
  }
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : all_)
    if (c && c->IsActiveAndEnabled()) out.push_back(c.Get());
  return out;
}

}  // namespace engine
