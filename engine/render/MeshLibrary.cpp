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
  auto [begin, end] = byValue_.equal_range(HashOf(desc));
  for (auto it = begin; it != end; ++it) {
    if (*it->second.desc != desc) continue;
    hashed_ = nullptr;
    it->second.used = true;
    ++reuses_;
    if (document) byAddress_[&desc] = {document, &it->second};
    return it->second.geometry;
  }
  return nullptr;
}

void MeshLibrary::Keep(const Json& desc, const std::shared_ptr<const Json>& document,
                       std::shared_ptr<const MeshGeometry> geometry) {
  // A description inside a kept document is held by that document; any other is copied.
  std::shared_ptr<const Json> holder = document ? document : std::make_shared<const Json>(desc);
  const Json* kept = document ? &desc : holder.get();
  auto it = byValue_.emplace(HashOf(desc), ByValue{std::move(holder), kept, std::move(geometry)});
  if (document) byAddress_[&desc] = {document, &it->second};
  hashed_ = nullptr;
}

size_t MeshLibrary::HashOf(const Json& desc) {
  if (hashed_ != &desc) {
    hash_ = std::hash<Json>{}(desc);
    hashed_ = &desc;
  }
  return hash_;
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
