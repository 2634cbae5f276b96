// Bringing Bullet up to date with the scene: which body owns which collider, shapes whose
// fields changed, objects that scripts moved, settings that scripts changed.
#include <algorithm>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Compares the scene with the built and seen values on the physics records and passes the
// differences to Bullet. Sync does a full pass when owners or layer filters are stale and
// otherwise handles only moved objects, while SyncStep also checks every record for changed
// fields. Within a pass owners are settled first, then colliders, then bodies, because a changed
// collider marks its body's shapeDirty and RefreshBody answers with a rebuild. Colliders without a
// body become static Bullet objects.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.direction == b.direction;
}

// A root has depth 0 and its child 1.
int DepthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.Parent(); p; p = p->Parent()) ++d;
  return d;
}

}  // namespace

// Walks up from `o`, applying each local pose, and stops below the body, whose position and
// rotation are left out. Only the body's scale is applied at the end: a child at local (1, 0, 0)
// under a body of scale 2 comes out at (2, 0, 0). For the body's own object the result is the
// identity.
void PoseInBody(const Object& o, const Object& body, Vec3& position, Quat& rotation) {
  position = Vec3(0);
  rotation = Quat(1, 0, 0, 0);
  for (const Object* at = &o; at && at != &body; at = at->Parent()) {
    position = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * position);
    rotation = at->LocalRotation() * rotation;
  }
  // The chain's offsets are in the body's scaled axes.
  position *= body.LossyScale();
}

// Multiplies local scales axis by axis on top of the body's own, ignoring rotations between them:
// body (2, 1, 1) and child (3, 1, 1) give (6, 1, 1).
Vec3 ScaleInBody(const Object& o, const Object& body) {
  if (&o == &body || !o.Parent()) return o.LossyScale();
  return ScaleInBody(*o.Parent(), body) * o.LocalScale();
}

// Mirrored objects have negative scales, but shapes need positive sizes, hence the absolute value.
Vec3 ColliderScale(const ColliderRecord& c) {
  return glm::abs(c.body ? ScaleInBody(c.Obj(), c.body->Obj()) : c.Obj().LossyScale());
}

void PhysicsWorld::Backend::UseContactOffset() {
  // This is a Bullet global shared by the whole process, so another world may have set it since;
  // each SyncRecords pass writes it again.
  gContactBreakingThreshold = owner.DefaultContactOffset();
}

void PhysicsWorld::Backend::Sync() {
  World& w = owner.GetWorld();
  if (w.HierarchyVersion() != seenHierarchy) ownersStale = true;
  if (ownersStale || refilterAll)
    SyncAll();
  else
    SyncMoved();
  if (aabbsStale) {
    // Only dynamic bodies move in a step, and each of them was written after it.
    for (BodyRecord* b : stepped)
      if (b->inWorld) world->updateSingleAabb(b->body.get());
    aabbsStale = false;
  }
}

void PhysicsWorld::Backend::SyncAll() { SyncRecords(true); }

void PhysicsWorld::Backend::SyncStep() {
  if (owner.GetWorld().HierarchyVersion() != seenHierarchy) ownersStale = true;
  // Even without a full pass, SyncRecords tests every record's fields, which SyncMoved does not. A
  // new mass on an object that stays still is picked up here.
  SyncRecords(ownersStale || refilterAll);
}

void PhysicsWorld::Backend::SyncRecords(bool all) {
  UseContactOffset();
  World& w = owner.GetWorld();
  // Taken in a full pass too, so that the same moves are not handled again by the next one.
  w.TakeMoved(moved);
  bodies.Compact();
  colliders.Compact();
  joints.Compact();
  if (all) {
    // Every record is looked at, so the list of what moved is not needed.
    if (refilterAll) RefilterAll();
    // SyncAll can be called directly, without the hierarchy check that Sync and SyncStep make.
    if (w.HierarchyVersion() != seenHierarchy) ownersStale = true;
    if (ownersStale) ResolveOwners();
    colliders.ForEach([&](ColliderRecord& c) { RefreshCollider(c); });
    bodies.ForEach([&](BodyRecord& b) { RefreshBody(b); });
  } else {
    // A fresh number for each pass, so marks left by earlier passes never match and need no
    // clearing.
    const uint64_t sync = ++syncCount;
    for (Object* o : moved) {
      if (auto it = bodyByObject.find(o); it != bodyByObject.end()) it->second->movedIn = sync;
      if (auto it = collidersByObject.find(o); it != collidersByObject.end())
        for (ColliderRecord* c : it->second) c->movedIn = sync;
    }
    aabbsWait = true;
    colliders.ForEach([&](ColliderRecord& c) {
      if (c.movedIn == sync || FieldsChanged(c)) RefreshCollider(c);
    });
    bodies.ForEach([&](BodyRecord& b) {
      if (b.movedIn == sync || SettingsChanged(b)) RefreshBody(b);
    });
    aabbsWait = false;
  }
  // Comes after the bodies, because Rebuild drops the joints of the body it builds.
  RefreshJoints();
  if (writeOrderDirty) RefreshWriteOrder();
}

void PhysicsWorld::Backend::RefreshAabb(btCollisionObject& o) {
  // While aabbsWait is set, active objects are left to Bullet's step, which updates their boxes
  // itself. Sleeping objects, static ones among them, are still updated here.
  if (aabbsWait && o.isActive()) return;
  world->updateSingleAabb(&o);
}

// The fields RefreshCollider compares that do not move the object (scale and layer do).
bool PhysicsWorld::Backend::FieldsChanged(const ColliderRecord& c) const {
  const Collider& col = *c.collider;
  return !c.built || !SameShape(col.Shape(), c.builtShape) || col.center != c.builtCenter ||
         col.isTrigger != c.builtTrigger;
}

// What makes RefreshBody do anything for a body whose object did not move.
bool PhysicsWorld::Backend::SettingsChanged(const BodyRecord& b) const {
  const Rigidbody& rb = *b.rb;
  // A pending move target counts as a change, since RefreshBody is what carries it to a kinematic
  // body.
  return b.shapeDirty || !b.body || rb.mass != b.builtMass || rb.isKinematic != b.builtKinematic ||
         FreezeBits(rb) != b.builtFreeze || rb.continuousCollision != b.builtCcd ||
         rb.useGravity != b.builtGravity || rb.drag != b.builtDrag ||
         rb.angularDrag != b.builtAngularDrag || (b.moveTarget && b.builtKinematic);
}

// Only the records of objects that moved (and the bodies whose shape that changes).
void PhysicsWorld::Backend::SyncMoved() {
  owner.GetWorld().TakeMoved(moved);
  if (moved.empty()) return;
  const uint64_t sync = ++syncCount;
  // Several moved objects can lead to the same body; the stamp lets it be refreshed once per pass.
  auto refresh = [&](BodyRecord* b) {
    if (!b || b->refreshedIn == sync) return;
    b->refreshedIn = sync;
    RefreshBody(*b);
  };
  // All colliders are done before the first body. In a single loop a body could be rebuilt before
  // its later colliders had changed, and the stamp would then keep it from being refreshed again.
  for (Object* o : moved) {
    if (auto it = collidersByObject.find(o); it != collidersByObject.end())
      for (ColliderRecord* c : it->second) RefreshCollider(*c);
  }
  for (Object* o : moved) {
    if (auto it = bodyByObject.find(o); it != bodyByObject.end()) refresh(it->second);
    // A child collider can move within its body while the body's own object is not on the list, so
    // dirty bodies are reached through their colliders too.
    if (auto it = collidersByObject.find(o); it != collidersByObject.end())
      for (ColliderRecord* c : it->second)
        if (c->body && c->body->shapeDirty) refresh(c->body);
  }
}

void PhysicsWorld::Backend::Watch(const Object& o, bool on) {
  owner.GetWorld().WatchMoves(const_cast<Object&>(o), on);
}

// Every collider belongs to the nearest body at or above its object: worked out again when
// bodies or colliders come or go, or objects change parents.
void PhysicsWorld::Backend::ResolveOwners() {
  ownersStale = false;
  seenHierarchy = owner.GetWorld().HierarchyVersion();
  colliders.ForEach([&](ColliderRecord& c) {
    // A collider on its own body's object stays with it as long as that body is there.
    if (c.body && &c.body->Obj() == &c.Obj()) return;
    BodyRecord* found = nullptr;
    for (const Object* o = &c.Obj(); o && !found; o = o->Parent()) {
      auto it = bodyByObject.find(o);
      if (it != bodyByObject.end()) found = it->second;
    }
    // An unchanged owner must not pass through Detach and Attach, which would mark its body for a
    // needless rebuild.
    if (found == c.body) return;
    // Both the body that loses the collider and the one that gains it become dirty. With no body
    // found, the collider is left for PlaceStatic.
    Detach(c);
    Attach(c, found);
  });
  bodies.ForEach([&](BodyRecord& b) {
    const int depth = DepthOf(b.Obj());
    if (depth != b.depth) {
      b.depth = depth;
      writeOrderDirty = true;
    }
  });
}

void PhysicsWorld::Backend::Attach(ColliderRecord& c, BodyRecord* body) {
  c.body = body;
  if (!body) return;
  // Kept sorted by id, so the order of the body's parts does not depend on the order of attaching:
  // id 5 goes between 3 and 7.
  auto at = std::lower_bound(body->colliders.begin(), body->colliders.end(), &c,
                             [](ColliderRecord* x, ColliderRecord* y) { return x->id < y->id; });
  body->colliders.insert(at, &c);
  body->shapeDirty = true;
}

void PhysicsWorld::Backend::Detach(ColliderRecord& c) {
  if (c.object) {
    world->removeCollisionObject(c.object.get());
    c.object.reset();
  }
  BodyRecord* b = c.body;
  if (!b) return;
  std::erase(b->colliders, &c);
  // The slot is emptied rather than erased, so the other parts keep their index until the next
  // rebuild.
  std::replace(b->parts.begin(), b->parts.end(), &c, static_cast<ColliderRecord*>(nullptr));
  b->shapeDirty = true;
  c.body = nullptr;
}

void PhysicsWorld::Backend::RefreshCollider(ColliderRecord& c) {
  const Collider& col = *c.collider;
  const Object& obj = c.Obj();
  const ColliderShape shape = col.Shape();
  const Vec3 scale = ColliderScale(c);
  if (!c.built || !SameShape(shape, c.builtShape) || col.center != c.builtCenter ||
      scale != c.builtScale || col.isTrigger != c.builtTrigger || obj.Layer() != c.builtLayer) {
    // This object points at the shape that BuildShape is about to replace, so it goes first.
    // PlaceStatic or the body's Rebuild makes a new one.
    if (c.object) {
      world->removeCollisionObject(c.object.get());
      c.object.reset();
    }
    if (c.body) {
      // The body's present Bullet shape may still use this one, so it is kept alive until Rebuild
      // has put the new shape in place. Its user pointer is cleared so that it no longer leads to
      // this record.
      if (c.shape) {
        c.shape->setUserPointer(nullptr);
        c.body->retiredShapes.push_back(std::move(c.shape));
      }
      c.body->shapeDirty = true;
    }
    BuildShape(c);
  }
  if (c.body) {
    // A collider on a child object: the body's shape must follow the child's pose.
    if (&obj != &c.body->Obj() && obj.PoseVersion() != c.seenVersion) {
      Vec3 relPos;
      Quat relRot;
      PoseInBody(obj, c.body->Obj(), relPos, relRot);
      // A new pose version alone may only mean that the whole body moved. Just a changed pose
      // relative to the body calls for a rebuild, which then records the new version itself.
      if (relPos != c.seenPos || relRot != c.seenRot)
        c.body->shapeDirty = true;
      else
        c.seenVersion = obj.PoseVersion();
    }
  } else {
    PlaceStatic(c);
  }
}

void PhysicsWorld::Backend::PlaceStatic(ColliderRecord& c) {
  const Object& obj = c.Obj();
  // An existing object whose pose version is unchanged needs nothing; this is the usual way out
  // for scenery.
  if (c.object && obj.PoseVersion() == c.seenVersion) return;
  const Vec3 p = obj.Position();
  const Quat q = obj.Rotation();
  const btTransform offset(btQuaternion::getIdentity(), bt::ToBt(c.builtCenter * c.builtScale));
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags =
        btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kTagCollider);
    c.object->setWorldTransform(bt::Pose(p, q) * offset);
    // Static things never wake; a pair with a sleeping body has nothing new to say.
    c.object->forceActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(c.object.get(), int(GroupOf(c.builtLayer)),
                              int(MaskOf(c.builtLayer)));
  } else if (p != c.seenPos || q != c.seenRot) {
    c.object->setWorldTransform(bt::Pose(p, q) * offset);
    RefreshAabb(*c.object);
  }
  c.seenPos = p;
  c.seenRot = q;
  c.seenVersion = obj.PoseVersion();
}

void PhysicsWorld::Backend::RefreshBody(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  // These two change the mass properties and the kind of body, so they go through the full
  // rebuild.
  if (rb.mass != b.builtMass || rb.isKinematic != b.builtKinematic) b.shapeDirty = true;
  if (b.shapeDirty) {
    Rebuild(b);
  } else {
    bool wake = false;
    if (FreezeBits(rb) != b.builtFreeze || rb.continuousCollision != b.builtCcd) {
      Rebuild(b);
      wake = true;
    }
    // Bullet's own gravity and damping are held at zero by AddToWorld and Rebuild, so there is
    // nothing to pass on. The values are recorded and the body woken, as a sleeping one would not
    // respond.
    if (rb.useGravity != b.builtGravity || rb.drag != b.builtDrag ||
        rb.angularDrag != b.builtAngularDrag) {
      b.builtGravity = rb.useGravity;
      b.builtDrag = rb.drag;
      b.builtAngularDrag = rb.angularDrag;
      wake = true;
    }
    // After a rebuild this returns at once, because Rebuild has recorded the current pose version.
    RefreshPose(b);
    if (wake) b.body->activate(true);
  }
  // The requested pose comes last and so overrides the one taken from the object. The motion state
  // exists here, since Rebuild makes it for every kinematic body.
  if (b.moveTarget && b.builtKinematic) {
    b.motion->target = bt::Pose(b.movePos, b.moveRot) * b.comFrame;
    b.body->setWorldTransform(b.motion->target);
    RefreshAabb(*b.body);
    MoveTriggers(b);
  }
}

// A script moved the body's object (or a parent): the body goes there.
void PhysicsWorld::Backend::RefreshPose(BodyRecord& b) {
  const Object& obj = b.Obj();
  if (obj.PoseVersion() == b.seenVersion) return;
  const Vec3 p = obj.Position();
  const Quat q = obj.Rotation();
  if (p != b.seenPos || q != b.seenRot) {
    if (b.builtKinematic) {
      b.motion->target = bt::Pose(p, q) * b.comFrame;
      b.body->setWorldTransform(b.motion->target);
      RefreshAabb(*b.body);
      MoveTriggers(b);
    } else {
      Teleport(b, bt::Pose(p, q));
    }
    b.seenPos = p;
    b.seenRot = q;
  }
  // Recorded even when the pose turned out equal, so the comparison is not repeated.
  b.seenVersion = obj.PoseVersion();
}

void PhysicsWorld::Backend::Teleport(BodyRecord& b, const btTransform& objectPose) {
  // Bullet places a body by its centre of mass: an unrotated object at (5, 0, 0) with its centre
  // at (0, 1, 0) puts the body at (5, 1, 0). Velocities are kept.
  const btTransform t = objectPose * b.comFrame;
  b.body->setCenterOfMassTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.body->activate(true);
  RefreshAabb(*b.body);
  MoveTriggers(b);
}

void PhysicsWorld::Backend::MoveTriggers(BodyRecord& b) {
  if (!b.inWorld) return;
  // Most bodies have no trigger of their own: their pose is not worked out for nothing.
  for (ColliderRecord* c : b.colliders)
    if (c->object) return MoveTriggers(b, b.ObjectPose());
}

void PhysicsWorld::Backend::MoveTriggers(BodyRecord& b, const btTransform& objectPose) {
  if (!b.inWorld) return;
  for (ColliderRecord* c : b.colliders) {
    // Solid colliders are part of the body's shape and have no object of their own.
    if (!c->object) continue;
    c->object->setWorldTransform(objectPose * c->local);
    RefreshAabb(*c->object);
  }
}

void PhysicsWorld::Backend::AddToWorld(BodyRecord& b) {
  world->addRigidBody(b.body.get(), int(b.group), int(b.mask));
  // Must follow addRigidBody, which gives the body the world's gravity.
  b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorld::Backend::RemoveFromWorld(BodyRecord& b) {
  // Lets Rebuild call this for a body that has not been created yet.
  if (!b.inWorld) return;
  world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Backend::RefreshWriteOrder() {
  writeOrder.clear();
  bodies.ForEach([&](BodyRecord& b) { writeOrder.push_back(&b); });
  // Parents come before their children, so a pose written to a child in this order is not shifted
  // by its parent's afterwards. Equal depths keep the order of the records.
  std::stable_sort(writeOrder.begin(), writeOrder.end(),
                   [](BodyRecord* x, BodyRecord* y) { return x->depth < y->depth; });
  writeOrderDirty = false;
}

// The layer matrix decides pairs when they are made, so a change re-adds everything.
void PhysicsWorld::Backend::RefilterAll() {
  refilterAll = false;
  // Dirty bodies are rebuilt and added again with their triggers. Colliders without a body lose
  // their object below, and PlaceStatic makes it anew, so this must run before the refresh loops.
  bodies.ForEach([](BodyRecord& b) { b.shapeDirty = true; });
  colliders.ForEach([&](ColliderRecord& c) {
    if (!c.object || c.body) return;
    world->removeCollisionObject(c.object.get());
    c.object.reset();
  });
}

}  // namespace engine
