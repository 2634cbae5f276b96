#pragma once
// Surface of a collider: friction and bounce, and how two surfaces that touch combine them.
// Scene files declare materials under "assets": {"physicMaterials": {"Tyre": {...}}}.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

namespace engine {

class LoadContext;

// When two touching surfaces ask for different rules, the later one in this list wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial : public Asset {
 public:
  static constexpr const char* kAssetKind = "physicMaterials";

  float dynamicFriction = 0.6f;  // friction while sliding (the one Bullet uses)
  float staticFriction = 0.6f;   // kept for the data; Bullet has a single coefficient
  float bounciness = 0;          // 0 = no bounce, 1 = no energy lost
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // {"dynamicFriction": 0.3, "staticFriction": 0.3, "bounciness": 0,
  //  "frictionCombine": "Minimum", "bounceCombine": "Average"}; every key optional.
  static std::shared_ptr<PhysicMaterial> FromJson(const nlohmann::json& j, LoadContext& ctx);

  // The value two surfaces use together (a or b may be null: the default surface).
  static float CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b);
  static float CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b);
};

}  // namespace engine
