#pragma once
// Value types of joint settings. In scene files each is an object of its named parts, e.g.
// "lowTwistLimit": {"limit": -20, "bounciness": 0}; parts left out keep their defaults.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/FieldList.h"

namespace engine {

// An angle limit (degrees) and how much a hit on it bounces back (0..1).
struct SoftJointLimit {
  float limit = 0;
  float bounciness = 0;
};

// A springy limit: beyond the limit the joint is pulled back by this spring instead of being
// stopped dead. spring 0 makes the limit hard.
struct SoftJointLimitSpring {
  float spring = 0;  // N m per radian beyond the limit
  float damper = 0;  // N m per radian per second
};

// Hinge limits in degrees.
struct JointLimits {
  float min = 0;
  float max = 0;
  float bounciness = 0;
};

// Hinge spring towards an angle in degrees.
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
};

// Loads the named float parts of an object-form value; fails on other keys or non-numbers.
struct JointValueParts {
  const char* name;
  float* value;
};
void LoadJointValue(const Json& j, std::initializer_list<JointValueParts> parts, LoadContext& ctx);
Json SaveJointValue(std::initializer_list<std::pair<const char*, float>> parts);

template <>
struct FieldTraits<SoftJointLimit> : PlainTraits<SoftJointLimit> {
  static void Load(const Json& j, SoftJointLimit& v, LoadContext& ctx) {
    LoadJointValue(j, {{"limit", &v.limit}, {"bounciness", &v.bounciness}}, ctx);
  }
  static Json Save(const SoftJointLimit& v) {
    return SaveJointValue({{"limit", v.limit}, {"bounciness", v.bounciness}});
  }
};

template <>
struct FieldTraits<SoftJointLimitSpring> : PlainTraits<SoftJointLimitSpring> {
  static void Load(const Json& j, SoftJointLimitSpring& v, LoadContext& ctx) {
    LoadJointValue(j, {{"spring", &v.spring}, {"damper", &v.damper}}, ctx);
  }
  static Json Save(const SoftJointLimitSpring& v) {
    return SaveJointValue({{"spring", v.spring}, {"damper", v.damper}});
  }
};

template <>
struct FieldTraits<JointLimits> : PlainTraits<JointLimits> {
  static void Load(const Json& j, JointLimits& v, LoadContext& ctx) {
    LoadJointValue(j, {{"min", &v.min}, {"max", &v.max}, {"bounciness", &v.bounciness}}, ctx);
  }
  static Json Save(const JointLimits& v) {
    return SaveJointValue({{"min", v.min}, {"max", v.max}, {"bounciness", v.bounciness}});
  }
};

template <>
struct FieldTraits<JointSpring> : PlainTraits<JointSpring> {
  static void Load(const Json& j, JointSpring& v, LoadContext& ctx) {
    LoadJointValue(
        j, {{"spring", &v.spring}, {"damper", &v.damper}, {"targetPosition", &v.targetPosition}},
        ctx);
  }
  static Json Save(const JointSpring& v) {
    return SaveJointValue(
        {{"spring", v.spring}, {"damper", v.damper}, {"targetPosition", v.targetPosition}});
  }
};

}  // namespace engine
