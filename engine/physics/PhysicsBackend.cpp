// The Bullet world, the filters and callbacks we hang into it, and registration of our
// components.
#include "engine/physics/PhysicsBackend.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

namespace {

// The body a Bullet object belongs to, if any; `trigger` tells whether it is a trigger.
BodyRecord* BodyOf(const btCollisionObject* obj, bool& trigger) {
  trigger = false;
  if (obj->getUserIndex() == kTagBody) return static_cast<BodyRecord*>(obj->getUserPointer());
  if (obj->getUserIndex() == kTagCollider) {
    auto* c = static_cast<ColliderRecord*>(obj->getUserPointer());
    trigger = c->IsTrigger();
    return c->body;
  }
  return nullptr;
}

bool Moves(const BodyRecord* b) {
  return b && b->inWorld;
}

// Which Bullet object pairs are worth a narrow phase at all: the layers must allow it, a body
// never meets its own colliders, and something in the pair must be able to move (a dynamic
// body for solid pairs; any body, kinematic included, for triggers).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    bool t0 = false, t1 = false;
    BodyRecord* b0 = BodyOf(o0, t0);
    BodyRecord* b1 = BodyOf(o1, t1);
    if (b0 && b0 == b1) return false;
    if (!Moves(b0) && !Moves(b1)) return false;
    if (t0 || t1) return true;
    return (b0 && b0->Dynamic()) || (b1 && b1->Dynamic());
  }
};

// Children of compound bodies sit on their own layers.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* c0 = static_cast<const ColliderRecord*>(s0->getUserPointer());
  auto* c1 = static_cast<const ColliderRecord*>(s1->getUserPointer());
  if (!c0 || !c1) return true;
  return c0->backend->owner.LayersCollide(c0->Layer(), c1->Layer());
}

// Friction and bounce per collider pair, by the materials' combine rules. Bullet hands us the
// child shapes of compounds here, so every collider of a body keeps its own material.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
  auto material = [](const btCollisionObjectWrapper* w) -> const PhysicMaterial* {
    auto* c = static_cast<const ColliderRecord*>(w->getCollisionShape()->getUserPointer());
    return c ? c->collider->material.get() : nullptr;
  };
  const PhysicMaterial* m0 = material(w0);
  const PhysicMaterial* m1 = material(w1);
  cp.m_combinedFriction = PhysicMaterial::CombinedFriction(m0, m1);
  cp.m_combinedRestitution = PhysicMaterial::CombinedBounciness(m0, m1);
  return true;
}

}  // namespace

PhysicsWorld::Backend::Backend(PhysicsWorld& o) : owner(o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  // Contacts begin at our contact offset, whatever the size of the shapes.
  dispatcher->setDispatcherFlags(
      dispatcher->getDispatcherFlags() &
      ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
  // Spheres against boxes use the exact test: the general convex test loses precision on long
  // boxes (a road hundreds of units long) and gives tilted normals that push a rolling sphere.
  static btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  boxSphere.m_swapped = true;
  dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                    solver.get(), config.get());
  // Gravity and damping are ours (applied before each step), so Bullet gets none.
  world->setGravity(btVector3(0, 0, 0));
  // Static colliders only change when we move them, and then we refresh them ourselves.
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  gCompoundChildShapePairCallback = ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
  gContactAddedCallback = ContactAdded;
}

PhysicsWorld::Backend::~Backend() {
  // Components may outlive the system only during teardown; cut them loose.
  joints.ForEach([&](JointRecord& j) {
    DropConstraint(j);
    PhysicsAccess::Record(*j.joint) = nullptr;
  });
  colliders.ForEach([&](ColliderRecord& c) {
    if (c.object) world->removeCollisionObject(c.object.get());
    PhysicsAccess::Record(*c.collider) = nullptr;
  });
  bodies.ForEach([&](BodyRecord& b) {
    if (b.inWorld) world->removeRigidBody(b.body.get());
    PhysicsAccess::Record(*b.rb) = nullptr;
  });
  joints = {};
  bodies = {};
  colliders = {};
  world.reset();
}

PhysicsWorld::Backend* BackendOf(Component& c) {
  return &c.GetWorld().GetSystem<PhysicsWorld>().GetBackend();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Backend::AddBody(Rigidbody& rb) {
  if (PhysicsAccess::Record(rb)) return;
  Object& obj = rb.Owner();
  if (bodyByObject.count(&obj)) {
    LogLine("physics: '", obj.Path(), "' has two rigid bodies; the second one is ignored");
    return;
  }
  auto rec = std::make_unique<BodyRecord>();
  rec->backend = this;
  rec->rb = &rb;
  rec->id = nextId++;
  PhysicsAccess::Record(rb) = rec.get();
  bodyByObject[&obj] = rec.get();
  bodies.Add(std::move(rec));
  writeOrderDirty = true;
  ownersStale = true;
  Watch(obj, true);
}

void PhysicsWorld::Backend::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = PhysicsAccess::Record(rb);
  if (!b) return;
  if (b->body && b->inWorld) {
    PhysicsAccess::StoredVelocity(rb) = bt::ToGlm(b->body->getLinearVelocity());
    PhysicsAccess::StoredAngularVelocity(rb) = bt::ToGlm(b->body->getAngularVelocity());
  }
  DropJointsOf(*b);
  std::vector<ColliderRecord*> owned = b->colliders;
  for (ColliderRecord* c : owned) Detach(*c);
  if (b->inWorld) RemoveFromWorld(*b);
  bodyByObject.erase(&b->Obj());
  Watch(b->Obj(), false);
  ownersStale = true;
  PhysicsAccess::Record(rb) = nullptr;
  std::erase(writeOrder, b);
  std::erase(stepped, b);
  bodies.Remove(b);
}

void PhysicsWorld::Backend::AddCollider(Collider& c) {
  if (PhysicsAccess::Record(c)) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->backend = this;
  rec->collider = &c;
  rec->id = nextId++;
  PhysicsAccess::Record(c) = rec.get();
  collidersByObject[&c.Owner()].push_back(rec.get());
  colliders.Add(std::move(rec));
  ownersStale = true;
  Watch(c.Owner(), true);
}

void PhysicsWorld::Backend::RemoveCollider(Collider& c) {
  ColliderRecord* rec = PhysicsAccess::Record(c);
  if (!rec) return;
  if (rec->body) {
    BodyRecord* b = rec->body;
    Detach(*rec);
    // The body's compound may still point at the shape until it is rebuilt.
    if (rec->shape) {
      rec->shape->setUserPointer(nullptr);
      b->retiredShapes.push_back(std::move(rec->shape));
    }
  }
  if (rec->object) {
    world->removeCollisionObject(rec->object.get());
    rec->object.reset();
  }
  PhysicsAccess::Record(c) = nullptr;
  if (auto it = collidersByObject.find(&c.Owner()); it != collidersByObject.end()) {
    std::erase(it->second, rec);
    if (it->second.empty()) collidersByObject.erase(it);
  }
  Watch(c.Owner(), false);
  colliders.Remove(rec);
}

void PhysicsWorld::Backend::AddJoint(Joint& j) {
  if (PhysicsAccess::Record(j)) return;
  auto rec = std::make_unique<JointRecord>();
  rec->backend = this;
  rec->joint = &j;
  rec->id = nextId++;
  if (dynamic_cast<HingeJoint*>(&j))
    rec->kind = JointRecord::kHinge;
  else if (dynamic_cast<SpringJoint*>(&j))
    rec->kind = JointRecord::kSpring;
  else if (dynamic_cast<CharacterJoint*>(&j))
    rec->kind = JointRecord::kCharacter;
  else
    rec->kind = JointRecord::kFixed;
  PhysicsAccess::Record(j) = rec.get();
  joints.Add(std::move(rec));
}

void PhysicsWorld::Backend::RemoveJoint(Joint& j) {
  JointRecord* rec = PhysicsAccess::Record(j);
  if (!rec) return;
  DropConstraint(*rec);
  PhysicsAccess::Record(j) = nullptr;
  joints.Remove(rec);
}

// ---------------------------------------------------------------- lookups

ColliderRecord* PhysicsWorld::Backend::FindCollider(uint64_t id) const {
  return colliders.Find(id);
}

bool PhysicsWorld::Backend::MarkedForDestroy(const Object& o) {
  for (const Object* p = &o; p; p = p->Parent())
    if (p->MarkedForDestroy()) return true;
  return false;
}

}  // namespace engine
