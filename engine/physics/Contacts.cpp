// Contact and trigger reports. After each step the manifolds are read into collider pairs;
// the pairs that were not touching after the previous step begin now (OnCollisionEnter,
// OnTriggerEnter), trigger pairs that stopped end (OnTriggerExit). Callbacks run after Bullet
// is done, and every pair is looked up again before each call, so a callback may create,
// deactivate or destroy anything.
#include <algorithm>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// A manifold point counts as touching within this distance (triggers: only when overlapping).
bool Touches(const btManifoldPoint& p, bool trigger, float offset) {
  return p.getDistance() <= (trigger ? 0.0f : offset);
}

// The object whose components hear about a collider's contacts.
Object& Receiver(const ColliderRecord& c) {
  return c.body ? c.body->Obj() : c.Obj();
}

void CallEach(Object& obj, const std::function<void(Component&)>& fn) {
  std::vector<Component*> list;
  for (auto& c : obj.Components()) list.push_back(c.get());
  for (Component* c : list)
    if (c->IsActiveAndEnabled()) fn(*c);
}

Vec3 PointVelocity(const ColliderRecord& c, const btVector3& point) {
  if (!c.body || !c.body->inWorld) return Vec3(0);
  const BodyRecord& b = *c.body;
  const btVector3 r = point - b.body->getCenterOfMassPosition();
  return bt::ToGlm(b.preLinear + b.preAngular.cross(r));
}

// `a` and `b` are the pair's records as they are now: a callback that creates colliders may
// have moved them since the pair was collected.
Collision SideOf(const PairData& pair, const ColliderRecord& a, const ColliderRecord& b,
                 bool sideA) {
  const ColliderRecord& self = sideA ? a : b;
  const ColliderRecord& other = sideA ? b : a;
  Collision c;
  c.gameObject = &Receiver(other);
  c.collider = other.collider;
  c.rigidbody = other.body ? other.body->rb : nullptr;
  const float sign = sideA ? 1.0f : -1.0f;
  for (const ContactPoint& p : pair.points) {
    ContactPoint q = p;
    q.normal = p.normal * sign;
    q.thisCollider = self.collider;
    q.otherCollider = other.collider;
    c.contacts.push_back(q);
  }
  c.impulse = bt::ToGlm(pair.impulseOnA) * sign;
  if (!pair.points.empty()) {
    const btVector3 at = bt::ToBt(pair.points.front().point);
    c.relativeVelocity = PointVelocity(other, at) - PointVelocity(self, at);
  }
  return c;
}

}  // namespace

ColliderRecord* PhysicsWorld::Backend::PartOf(const btCollisionObject* obj, int index) const {
  if (obj->getUserIndex() == kTagCollider)
    return static_cast<ColliderRecord*>(obj->getUserPointer());
  if (obj->getUserIndex() != kTagBody) return nullptr;
  auto* b = static_cast<BodyRecord*>(obj->getUserPointer());
  if (!b->compound) return b->parts.empty() ? nullptr : b->parts.front();
  if (index < 0 || index >= int(b->parts.size())) return nullptr;
  return b->parts[size_t(index)];
}

// This step's touching points, one entry per point, in manifold order. Sorted by pair (stably,
// so each pair keeps its points in that order) and folded into one PairData per pair.
void PhysicsWorld::Backend::CollectPairs() {
  const float offset = owner.DefaultContactOffset();
  pointsNow.clear();
  const int count = dispatcher->getNumManifolds();
  for (int m = 0; m < count; ++m) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& p = manifold->getContactPoint(i);
      ColliderRecord* c0 = PartOf(o0, p.m_index0);
      ColliderRecord* c1 = PartOf(o1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->IsTrigger() || c1->IsTrigger();
      if (!Touches(p, trigger, offset)) continue;
      if (!owner.LayersCollide(c0->Layer(), c1->Layer())) continue;
      const bool swap = c1->id < c0->id;
      TouchPoint& tp = pointsNow.emplace_back();
      tp.a = swap ? c1 : c0;
      tp.b = swap ? c0 : c1;
      tp.trigger = trigger;
      // Bullet's normal points from body 1 towards body 0; ours towards side a.
      tp.normal = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
      tp.impulse = p.getAppliedImpulse();
      // Midway between the two surfaces, which overlap a little while they touch.
      tp.contact.point = bt::ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      tp.contact.normal = bt::ToGlm(tp.normal);
      tp.contact.separation = p.getDistance();
    }
  }
  std::stable_sort(pointsNow.begin(), pointsNow.end(), [](const TouchPoint& x, const TouchPoint& y) {
    return x.a->id != y.a->id ? x.a->id < y.a->id : x.b->id < y.b->id;
  });
  // The point lists keep their storage from step to step.
  for (PairData& pair : pairsNow) {
    pair.points.clear();
    spareContactLists.push_back(std::move(pair.points));
  }
  pairsNow.clear();
  for (const TouchPoint& tp : pointsNow) {
    if (pairsNow.empty() || pairsNow.back().aId != tp.a->id || pairsNow.back().bId != tp.b->id) {
      PairData& pair = pairsNow.emplace_back();
      if (!spareContactLists.empty()) {
        pair.points = std::move(spareContactLists.back());
        spareContactLists.pop_back();
      }
      pair.aId = tp.a->id;
      pair.bId = tp.b->id;
    }
    PairData& pair = pairsNow.back();
    pair.trigger = tp.trigger;
    pair.points.push_back(tp.contact);
    pair.impulseOnA += tp.normal * tp.impulse;
  }
}

void PhysicsWorld::Backend::CollectAndDeliver() {
  CollectPairs();
  // Delivery reads these and nothing else of this step, so callbacks that reach the physics
  // (or unload the scene) cannot pull them away.
  std::vector<PairData> now;
  now.swap(pairsNow);
  std::vector<PairKey> keys;
  keys.reserve(now.size());
  for (const PairData& pair : now) keys.push_back({pair.aId, pair.bId});
  std::vector<PairKey> begun, ended;
  std::set_difference(keys.begin(), keys.end(), touching.begin(), touching.end(),
                      std::back_inserter(begun));
  std::set_difference(touching.begin(), touching.end(), keys.begin(), keys.end(),
                      std::back_inserter(ended));
  std::vector<PairKey> was;
  std::vector<bool> wasTrigger;
  was.swap(touching);
  wasTrigger.swap(touchingTrigger);
  touching = keys;
  touchingTrigger.clear();
  for (const PairData& pair : now) touchingTrigger.push_back(pair.trigger);

  for (const PairKey& key : begun) {
    const PairData& pair = now[size_t(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin())];
    if (pair.trigger) {
      // Looked up again: an earlier callback may have moved or removed the records.
      ColliderRecord* a = FindCollider(key.a);
      ColliderRecord* b = FindCollider(key.b);
      if (a && b) DeliverTrigger(a, b, true);
    } else {
      DeliverContact(pair);
    }
  }
  for (const PairKey& key : ended) {
    if (!wasTrigger[size_t(std::lower_bound(was.begin(), was.end(), key) - was.begin())]) continue;
    ColliderRecord* a = FindCollider(key.a);
    ColliderRecord* b = FindCollider(key.b);
    // Gone colliders (deactivated or destroyed inside the trigger) send no exit.
    if (a && b) DeliverTrigger(a, b, false);
  }
  // The list's storage serves the next step.
  pairsNow.swap(now);
}

void PhysicsWorld::Backend::DeliverContact(const PairData& pair) {
  const uint64_t ida = pair.aId, idb = pair.bId;
  auto live = [&] {
    ColliderRecord* a = FindCollider(ida);
    ColliderRecord* b = FindCollider(idb);
    return a && b && !MarkedForDestroy(a->Obj()) && !MarkedForDestroy(b->Obj()) &&
           !MarkedForDestroy(Receiver(*a)) && !MarkedForDestroy(Receiver(*b));
  };
  for (bool sideA : {true, false}) {
    if (!live()) return;
    const ColliderRecord& a = *FindCollider(ida);
    const ColliderRecord& b = *FindCollider(idb);
    const Collision c = SideOf(pair, a, b, sideA);
    CallEach(Receiver(sideA ? a : b), [&](Component& comp) { comp.OnCollisionEnter(c); });
  }
}

void PhysicsWorld::Backend::DeliverTrigger(ColliderRecord* a, ColliderRecord* b, bool enter) {
  const uint64_t ida = a->id, idb = b->id;
  Collider* ca = a->collider;
  Collider* cb = b->collider;
  auto live = [&] {
    ColliderRecord* x = FindCollider(ida);
    ColliderRecord* y = FindCollider(idb);
    return x && y && !MarkedForDestroy(x->Obj()) && !MarkedForDestroy(y->Obj());
  };
  // Each side: the collider's own object, and its body's object when that is another one.
  for (int side = 0; side < 2; ++side) {
    if (!live()) return;
    ColliderRecord* self = FindCollider(side == 0 ? ida : idb);
    Collider& other = side == 0 ? *cb : *ca;
    std::vector<Object*> hearers{&self->Obj()};
    if (&Receiver(*self) != &self->Obj()) hearers.push_back(&Receiver(*self));
    for (Object* o : hearers) {
      if (!live()) return;
      CallEach(*o, [&](Component& comp) {
        if (enter)
          comp.OnTriggerEnter(other);
        else
          comp.OnTriggerExit(other);
      });
    }
  }
}

}  // namespace engine
