// Ray casts per collider: a compound body reports each of its colliders, each collider counts
// once (its nearest hit), layers are the colliders' own, and a collider that holds the ray's
// origin is not hit.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Whether a world point lies inside a collider's shape.
bool Contains(const ColliderRecord& c, const btTransform& shapePose, const btVector3& worldPoint) {
  const btVector3 p = shapePose.invXform(worldPoint);
  const ColliderShape& s = c.builtShape;
  const Vec3 scale = c.builtScale;
  switch (s.kind) {
    case ColliderShape::Sphere: {
      const float r = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return p.length() < r;
    }
    case ColliderShape::Capsule: {
      const int d = std::clamp(s.direction, 0, 2);
      const float r = std::abs(s.radius) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      const float half = std::max(std::abs(s.height) * scale[d] * 0.5f - r, 0.0f);
      btVector3 q = p;
      q[d] = std::clamp(float(p[d]), -half, half);
      return (p - q).length() < r;
    }
    case ColliderShape::Box:
    default: {
      const Vec3 half = glm::abs(s.size) * scale * 0.5f;
      return std::abs(p.x()) < half.x && std::abs(p.y()) < half.y && std::abs(p.z()) < half.z;
    }
  }
}

btTransform ShapePose(const ColliderRecord& c) {
  if (c.object) return c.object->getWorldTransform();
  if (c.body && c.body->inWorld) return c.body->ObjectPose() * c.local;
  return btTransform::getIdentity();
}

struct Hit {
  float fraction;
  btVector3 normal;
  ColliderRecord* collider;
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsWorld::Backend& be, btVector3 from, uint32_t layers, bool triggers,
              bool all)
      : backend(be), origin(from), layerMask(layers), hitTriggers(triggers), keepAll(all) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = int(layers);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = backend.PartOf(r.m_collisionObject, index);
    if (!c || !(layerMask & (1u << (c->Layer() & 31))) || (c->IsTrigger() && !hitTriggers))
      return m_closestHitFraction;
    if (Contains(*c, ShapePose(*c), origin)) return m_closestHitFraction;
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
    auto same = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == c; });
    if (same == hits.end())
      hits.push_back({float(r.m_hitFraction), n, c});
    else if (r.m_hitFraction < same->fraction)
      *same = {float(r.m_hitFraction), n, c};
    if (!keepAll) m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;
  }
  const PhysicsWorld::Backend& backend;
  btVector3 origin;
  uint32_t layerMask;
  bool hitTriggers, keepAll;
  std::vector<Hit> hits;
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::Backend::Cast(Vec3 origin, Vec3 dir, float maxDistance,
                                                    uint32_t layerMask, bool hitTriggers,
                                                    bool all) {
  std::vector<RaycastHit> out;
  const float len = glm::length(dir);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return out;
  Sync();
  if (aabbsStale) {
    world->updateAabbs();
    aabbsStale = false;
  }
  const Vec3 unit = dir / len;
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    // An endless ray only needs to cross what exists.
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    const Vec3 far = glm::max(glm::abs(bt::ToGlm(lo) - origin), glm::abs(bt::ToGlm(hi) - origin));
    reach = glm::length(far) + 1;
    if (!std::isfinite(reach)) return out;
  }
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + unit * reach);
  RayCallback cb(*this, from, layerMask, hitTriggers, all);
  world->rayTest(from, to, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const Hit& a, const Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  for (const Hit& h : cb.hits) {
    RaycastHit hit;
    hit.distance = h.fraction * reach;
    hit.point = origin + unit * hit.distance;
    const btVector3 n = h.normal.length2() > 0 ? h.normal.normalized() : h.normal;
    hit.normal = bt::ToGlm(n);
    hit.collider = h.collider->collider;
    hit.object = &h.collider->Obj();
    hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    out.push_back(hit);
    if (!all) break;
  }
  return out;
}

}  // namespace engine
