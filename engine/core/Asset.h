#pragma once
// Shared data that scene objects point at by name: materials, physic materials, sound clips,
// meshes, animation clips. A scene file declares them under "assets": {"<kind>": {"<name>":
// {...}}}; a field may also give one inline as an object. Each asset type names its kind and
// registers a factory with DASHPILE_ASSET(Type).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class LoadContext;

class Asset : public Tracked {
 public:
  std::string name;
};

using AssetFactory =
    std::function<std::shared_ptr<Asset>(const nlohmann::json& desc, LoadContext& ctx)>;

// kind ("materials") -> factory
std::map<std::string, AssetFactory>& AssetKinds();

template <class T>
struct AssetRegistrar {
  AssetRegistrar() {
    AssetKinds()[T::kAssetKind] = [](const nlohmann::json& desc, LoadContext& ctx) {
      return std::static_pointer_cast<Asset>(T::FromJson(desc, ctx));
    };
  }
};

// Put in one .cpp per asset type: the type has `static constexpr const char* kAssetKind` and
// `static std::shared_ptr<T> FromJson(const nlohmann::json&, LoadContext&)`.
#define DASHPILE_ASSET(T) static const ::engine::AssetRegistrar<T> dashpileAsset_##T;

}  // namespace engine
