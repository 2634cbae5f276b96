/*
 * Geometry is kept in two maps: one by a description's address inside a shared document, one by a
 * hash of its leading nodes, confirmed by full comparison. Find tries the address, then the hash,
 * and records the address after a value match. On a miss it returns the hash, which the caller
 * hands to Keep with the new geometry. Address entries point into the value map, so a value must
 * outlive them.
 */
#include "engine/render/MeshLibrary.h"

#include <cstring>
#include <string_view>

#include "engine/core/ProgramBuild.h"

namespace engine {

namespace {

uint64_t Combine(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t HashText(const std::string& s) { return std::hash<std::string_view>{}(s); }

// Folds `j` into `h`, node by node in document order, until `budget` nodes are in.
void HashNodes(const Json& j, uint64_t& h, int& budget) {
  // The budget is shared by reference through the recursion and so bounds the whole walk: with 16,
  // an array of 20 numbers spends one on itself and 15 on its first elements, and the last five
  // never reach the key.
  if (budget-- <= 0) return;
  switch (j.type()) {
    case Json::value_t::object:
      h = Combine(h, 1);
      for (auto it = j.begin(); it != j.end() && budget > 0; ++it) {
        h = Combine(h, HashText(it.key()));
        HashNodes(it.value(), h, budget);
      }
      return;
    case Json::value_t::array:
      h = Combine(h, 2);
      for (auto it = j.begin(); it != j.end() && budget > 0; ++it) HashNodes(*it, h, budget);
      return;
    case Json::value_t::string:
      h = Combine(h, HashText(j.get_ref<const std::string&>()));
      return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
      // As a double, so that 1 and 1.0, which compare equal, hash alike.
      const double d = j.get<double>();
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      h = Combine(h, bits);
      return;
    }
    case Json::value_t::boolean:
      h = Combine(h, j.get<bool>() ? 3 : 4);
      return;
    default:
      h = Combine(h, 5);
      return;
  }
}

}  // namespace

size_t MeshLibrary::KeyOf(const Json& desc) {
  uint64_t h = 0;
  int budget = kKeyNodes;
  HashNodes(desc, h, budget);
  return size_t(h);
}

MeshLibrary::Found MeshLibrary::Find(const Json& desc,
                                     const std::shared_ptr<const Json>& document) {
  if (document) {
    auto it = byAddress_.find(&desc);
    if (it != byAddress_.end() && it->second.document == document) {
      // Marks the value too, or the sweep could drop it and leave this entry's pointer dangling.
      it->second.used = it->second.value->used = true;
      ++reuses_;
      return {it->second.value->geometry, 0};
    }
  }
  const size_t hash = KeyOf(desc);
  auto [begin, end] = byValue_.equal_range(hash);
  for (auto it = begin; it != end; ++it) {
    if (*it->second.desc != desc) continue;
    it->second.used = true;
    ++reuses_;
    // Pointers to unordered_multimap elements survive rehashing, so this one holds until the value
    // is erased.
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

MeshStore& MeshLibrary::Store() {
  const std::filesystem::path& folder = world_.SceneFiles().Cache().Folder();
  if (store_.Folder() != folder) store_.Open(folder, ProgramBuild());  // none: it stays shut
  return store_;
}

void MeshLibrary::SceneUnloading() {
  store_.Save();
  auto sweep = [](auto& entries) {
    std::erase_if(entries, [](const auto& e) { return !e.second.used; });
    // Survivors must earn the next round: geometry kept during one load passes the first unload,
    // then goes at the second unless Find returned it in between.
    for (auto& [key, e] : entries) e.used = false;
  };
  sweep(byAddress_);  // first: its entries point into the other
  sweep(byValue_);
}

}  // namespace engine
