#include "engine/render/MeshLibrary.h"

namespace engine {

MeshLibrary::Found MeshLibrary::Find(const Json& desc,
                                     const std::shared_ptr<const Json>& document) {
  if (document) {
    auto it = byAddress_.find(&desc);
    if (it != byAddress_.end() && it->second.document == document) {
      it->second.used = it->second.value->used = true;
      ++reuses_;
      return {it->second.value->geometry, 0};
    }
  }
  const size_t hash = std::hash<Json>{}(desc);
  auto [begin, end] = byValue_.equal_range(hash);
  for (auto it = begin; it != end; ++it) {
    if (*it->second.desc != desc) continue;
    it->second.used = true;
    ++reuses_;
    if (document) byAddress_[&desc] = {document, &it->second};
    return {it->second.geometry, hash};
  }
  return {nullptr, hash};
}

void MeshLibrary::Keep(const Json& desc, size_t hash, const std::shared_ptr<const Json>& document,
                       std::shared_ptr<const MeshGeometry> geometry) {
  // A description inside a kept document is held by that document; any other is copied.
  std::shared_ptr<const Json> holder = document ? document : std::make_shared<const Json>(desc);
  const Json* kept = document ? &desc : holder.get();
  auto it = byValue_.emplace(hash, ByValue{std::move(holder), kept, std::move(geometry)});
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
