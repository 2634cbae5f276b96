/*
 * Keeps built geometry under the value of its description, with a second index by address as a
 * shortcut. New and found entries are marked as used; SceneUnloading drops the unmarked ones and
 * clears the other marks, so an entry goes once a whole round passes without a request for it.
 */
#include "engine/render/MeshLibrary.h"

namespace engine {

std::shared_ptr<const MeshGeometry> MeshLibrary::Find(const Json& desc,
                                                      const std::shared_ptr<const Json>& document) {
  if (document) {
    auto it = byAddress_.find(&desc);
    if (it != byAddress_.end() && it->second.document == document) {
      it->second.used = it->second.value->used = true;
      ++reuses_;
      return it->second.value->geometry;
    }
  }
  auto [begin, end] = byValue_.equal_range(std::hash<Json>{}(desc));
  for (auto it = begin; it != end; ++it) {
    if (it->second.desc != desc) continue;
    it->second.used = true;
    ++reuses_;
    // The pointer into byValue_ survives later insertions, since unordered maps keep their
    // elements in place when they rehash.
    if (document) byAddress_[&desc] = {document, &it->second};
    return it->second.geometry;
  }
  return nullptr;
}

void MeshLibrary::Keep(const Json& desc, const std::shared_ptr<const Json>& document,
                       std::shared_ptr<const MeshGeometry> geometry) {
  auto it = byValue_.emplace(std::hash<Json>{}(desc), ByValue{desc, std::move(geometry)});
  if (document) byAddress_[&desc] = {document, &it->second};
}

void MeshLibrary::SceneUnloading() {
  auto sweep = [](auto& entries) {
    std::erase_if(entries, [](const auto& e) { return !e.second.used; });
    for (auto& [key, e] : entries) e.used = false;
  };
  sweep(byAddress_);  // first: its entries point into the other
  sweep(byValue_);
}

}  // namespace engine
