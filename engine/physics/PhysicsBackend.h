#pragma once
// The Bullet side of the physics: one record per body, collider and joint, and the Bullet
// world they live in. Internal to engine/physics: only its .cpp files include this.
//
// Frames: an object's "rigid frame" is its world position and rotation without scale. A
// Bullet body's frame is its centre of mass with the principal axes of inertia; `comFrame`
// places it in the object's rigid frame, so body = object * comFrame.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct BodyRecord;

// What a Bullet collision object's user index says its user pointer is.
enum BulletTag : int { kTagBody = 1, kTagCollider = 2 };

// Reads a kinematic body's target pose into Bullet at the start of each step.
struct KinematicState : btMotionState {
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform&) override {}
};

struct ColliderRecord {
  size_t slot = 0;  // in the backend's list
  PhysicsWorld::Backend* backend = nullptr;
  Collider* collider = nullptr;
  uint64_t id = 0;
  BodyRecord* body = nullptr;  // owner; null for a static collider

  // The shape as built: scaled, centred on the collider's centre.
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape builtShape;
  Vec3 builtCenter{0};
  Vec3 builtScale{1};
  bool builtTrigger = false;
  int builtLayer = 0;
  bool built = false;
  float volume = 0;
  btVector3 unitInertia{0, 0, 0};  // principal inertia per kg, in the shape's frame
  // Radius of a sphere round the shape's centre that holds the shape, with room for rounding:
  // a ray that stays outside it neither hits the collider nor starts inside it.
  float rayBound = 0;

  // Own Bullet object: a static collider, or a trigger (static or moving with its body).
  std::unique_ptr<btCollisionObject> object;
  // Shape pose in the owning body's object rigid frame; for a static collider, in the world.
  btTransform local = btTransform::getIdentity();
  // Pose of the collider's object when `local` was computed (relative to the body's object,
  // or in the world for a static collider), to notice when it moves.
  Vec3 seenPos{0};
  Quat seenRot{1, 0, 0, 0};
  uint64_t seenVersion = ~0ull;  // the object's pose version when last looked at
  uint64_t movedIn = 0;          // the sync that found its object on the moved list

  Object& Obj() const { return collider->Owner(); }
  bool IsTrigger() const { return builtTrigger; }
  int Layer() const { return builtLayer; }
};

struct BodyRecord {
  size_t slot = 0;  // in the backend's list
  PhysicsWorld::Backend* backend = nullptr;
  Rigidbody* rb = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> compound;  // null while a collider's shape is used directly
  std::unique_ptr<KinematicState> motion;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // alive until the next build
  std::vector<ColliderRecord*> colliders;  // owned, solids and triggers, in id order
  std::vector<ColliderRecord*> parts;      // manifold child index -> collider
  bool inWorld = false;
  bool shapeDirty = true;
  int depth = 0;  // of its object in the tree, so parents are written before children

  btTransform comFrame = btTransform::getIdentity();
  btTransform comInverse = btTransform::getIdentity();  // comFrame.inverse(), kept with it
  Vec3 autoCenterOfMass{0};
  Vec3 inertia{1, 1, 1};
  float sweepRadius = 0;  // continuous collision of a compound body

  // Settings as applied to Bullet.
  float builtMass = 0;
  bool builtKinematic = false;
  unsigned builtFreeze = 0;
  bool builtCcd = false;
  bool builtGravity = true;
  float builtDrag = 0, builtAngularDrag = 0;
  uint32_t group = 0, mask = 0;

  // The object's pose as last written or seen, to notice scripts moving it.
  Vec3 seenPos{0};
  Quat seenRot{1, 0, 0, 0};
  uint64_t seenVersion = ~0ull;
  uint64_t refreshedIn = 0;  // the sync that last refreshed it
  uint64_t movedIn = 0;      // the sync that found its object on the moved list
  // A kinematic MovePosition / MoveRotation for the next step.
  bool moveTarget = false;
  Vec3 movePos{0};
  Quat moveRot{1, 0, 0, 0};
  // Before the step: velocity (for contact reports) and pose (for continuous collision).
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
  btTransform preStep = btTransform::getIdentity();

  Object& Obj() const { return rb->Owner(); }
  bool Dynamic() const { return inWorld && !builtKinematic; }
  // The object's rigid pose as the simulation has it.
  btTransform ObjectPose() const { return body->getWorldTransform() * comInverse; }
};

// The joint settings that can change without making the constraint again (limits, springs).
using JointParams = std::array<float, 12>;

struct JointRecord {
  size_t slot = 0;  // in the backend's list
  enum Kind { kFixed, kHinge, kSpring, kCharacter };
  PhysicsWorld::Backend* backend = nullptr;
  Joint* joint = nullptr;
  uint64_t id = 0;
  Kind kind = kFixed;
  BodyRecord* a = nullptr;  // own body, as built
  BodyRecord* b = nullptr;  // connected body, as built; null: the world
  Rigidbody* builtConnected = nullptr;
  bool hadConnected = false;  // once tied to a body, losing it leaves the joint inert
  bool broken = false;
  bool dirty = true;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  btJointFeedback feedback;
  // Joint frames in the own object's rigid frame and the connected object's (or the world).
  bool framesCaptured = false;
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();
  // Settings as built, to rebuild when they change.
  Vec3 builtAnchor{0}, builtAxis{0}, builtSwingAxis{0}, builtConnectedAnchor{0};
  bool builtAuto = true, builtCollision = false;
  JointParams builtParams{};
  // Loads we apply ourselves this step: a spring joint's pull, springy limits' torque.
  Vec3 springForce{0};
  btVector3 springTorque{0, 0, 0};
};

// One collider a ray met: where along the ray (0..1 of its reach) and the normal there.
struct RayHitRecord {
  float fraction;
  btVector3 normal;
  ColliderRecord* collider;
};

// A contact or trigger pair seen in one step, ordered so that `a` has the lower id.
struct PairKey {
  uint64_t a = 0, b = 0;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct PairData {
  // Callbacks may remove records, so delivery looks them up by id.
  uint64_t aId = 0, bId = 0;
  bool trigger = false;
  std::vector<ContactPoint> points;  // normals point towards a
  btVector3 impulseOnA{0, 0, 0};
};

// One touching manifold point of a collider pair, `a` the collider with the lower id.
struct TouchPoint {
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  bool trigger = false;
  btVector3 normal{0, 0, 0};  // towards a
  float impulse = 0;
  ContactPoint contact;
};

// Records in the order they were made (so every walk over them is deterministic), found by id.
// Removal leaves a hole that the next Compact() closes, so removing while walking is safe.
template <class T>
struct RecordList {
  std::vector<std::unique_ptr<T>> items;
  std::unordered_map<uint64_t, T*> byId;
  size_t holes = 0;

  T* Add(std::unique_ptr<T> rec) {
    T* raw = rec.get();
    raw->slot = items.size();
    byId[raw->id] = raw;
    items.push_back(std::move(rec));
    return raw;
  }
  void Remove(T* rec) {
    byId.erase(rec->id);
    items[rec->slot].reset();
    ++holes;
  }
  T* Find(uint64_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  }
  void Compact() {
    if (!holes) return;
    std::erase(items, nullptr);
    for (size_t i = 0; i < items.size(); ++i) items[i]->slot = i;
    holes = 0;
  }
  size_t Size() const { return byId.size(); }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]) fn(*items[i]);
  }
};

struct PhysicsWorld::Backend {
  explicit Backend(PhysicsWorld& owner);
  ~Backend();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  uint64_t nextId = 1;
  RecordList<BodyRecord> bodies;
  RecordList<ColliderRecord> colliders;
  RecordList<JointRecord> joints;
  std::unordered_map<const Object*, BodyRecord*> bodyByObject;
  std::unordered_map<const Object*, std::vector<ColliderRecord*>> collidersByObject;
  std::vector<BodyRecord*> writeOrder;
  bool writeOrderDirty = true;
  bool refilterAll = false;
  // Records came or went, or objects changed parents: which body owns which collider is
  // worked out again, and every record is looked at.
  bool ownersStale = true;
  uint64_t seenHierarchy = ~0ull;
  uint64_t syncCount = 0;
  std::vector<Object*> moved;  // from the world's moved list, reused
  bool aabbsStale = false;  // the step moved bodies: their boxes are where they were
  std::vector<BodyRecord*> stepped;  // the bodies the last step moved
  // While the step's own sync runs: the step works out the box of every active object before
  // it looks for pairs, so the boxes of those moved now wait for it.
  bool aabbsWait = false;

  std::vector<PairKey> touching;     // pairs touching after the last step, sorted
  std::vector<bool> touchingTrigger;  // of each of them, whether it is a trigger pair
  std::vector<TouchPoint> pointsNow;  // reused by each step's collection
  std::vector<PairData> pairsNow;
  std::vector<std::vector<ContactPoint>> spareContactLists;  // storage of earlier steps' pairs

  // --- registration (components call these from OnEnable / OnDisable) ---
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);

  // --- bringing Bullet up to date (BodySync.cpp) ---
  // What queries need: objects that moved or changed layer, records that came or went, and
  // the boxes of the bodies the step moved. Costs nothing when nothing changed since the last
  // sync.
  void Sync();
  // Bullet reads its contact threshold from a global, for new manifolds and for the margin
  // round every box in the broadphase. Each full sync sets it to this world's offset, so a
  // world never builds with what the one before it (a scene of an earlier session) left there.
  void UseContactOffset();
  // Everything, field changes included: when records came or went, and when asked.
  void SyncAll();
  // What the step needs: the moved objects' records and the ones whose fields changed, in the
  // order SyncAll would take them, so the two leave Bullet in the same state.
  void SyncStep();
  // The two above: every record, or (`all` false) only the moved and the changed ones.
  void SyncRecords(bool all);
  void SyncMoved();
  bool FieldsChanged(const ColliderRecord& c) const;
  bool SettingsChanged(const BodyRecord& b) const;
  void ResolveOwners();
  void Attach(ColliderRecord& c, BodyRecord* body);
  void Detach(ColliderRecord& c);
  void RefreshCollider(ColliderRecord& c);
  void BuildShape(ColliderRecord& c);
  void PlaceStatic(ColliderRecord& c);
  void RefreshBody(BodyRecord& b);
  void RefreshPose(BodyRecord& b);
  void Watch(const Object& o, bool on);
  void Rebuild(BodyRecord& b);
  void Teleport(BodyRecord& b, const btTransform& objectPose);
  // The object's box in the broadphase, now or (see aabbsWait) in the step.
  void RefreshAabb(btCollisionObject& o);
  void MoveTriggers(BodyRecord& b);
  // The same, with the object's pose as the simulation has it (b.ObjectPose()) at hand.
  void MoveTriggers(BodyRecord& b, const btTransform& objectPose);
  void AddToWorld(BodyRecord& b);
  void RemoveFromWorld(BodyRecord& b);
  void RefreshWriteOrder();
  void RefilterAll();

  // --- the step (PhysicsStep.cpp) ---
  void Integrate(float step);
  void SweepCompounds();
  void WritePoses();
  uint32_t GroupOf(int layer) const { return 1u << (layer & 31); }
  uint32_t MaskOf(int layer) const { return owner.LayerMask(layer); }

  // --- joints (JointSync.cpp) ---
  void RefreshJoints();
  void BuildJoint(JointRecord& j);
  void DropConstraint(JointRecord& j);
  void DropJointsOf(BodyRecord& b);
  void ApplyJointForces(float step);
  void BreakJoints(float step);
  void DropJointsWithoutStrength();
  void LetGo(JointRecord& j, std::vector<Joint*>& broken);

  // --- contacts (Contacts.cpp) ---
  void CollectAndDeliver();
  void CollectPairs();  // into pairsNow, sorted by key
  ColliderRecord* PartOf(const btCollisionObject* obj, int index) const;
  void DeliverContact(const PairData& pair);
  void DeliverTrigger(ColliderRecord* a, ColliderRecord* b, bool enter);

  // --- queries (Raycasts.cpp) ---
  // Fills rayHits, nearest first (only the nearest unless `all`); returns the ray's reach.
  float Cast(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, bool hitTriggers,
             bool all);
  RaycastHit ToHit(const RayHitRecord& h, Vec3 origin, Vec3 dir, float reach) const;
  std::vector<RayHitRecord> rayHits;  // of the last cast, kept to reuse its storage

  // --- lookups ---
  ColliderRecord* FindCollider(uint64_t id) const;
  static bool MarkedForDestroy(const Object& o);
  static btTransform RigidPose(const Object& o) { return bt::Pose(o.Position(), o.Rotation()); }
};

// Component internals the backend needs.
struct PhysicsAccess {
  static BodyRecord*& Record(Rigidbody& rb) { return rb.record_; }
  static ColliderRecord*& Record(Collider& c) { return c.record_; }
  static JointRecord*& Record(Joint& j) { return j.record_; }
  static Vec3& StoredVelocity(Rigidbody& rb) { return rb.velocity_; }
  static Vec3& StoredAngularVelocity(Rigidbody& rb) { return rb.angularVelocity_; }
  static Vec3& Force(Rigidbody& rb) { return rb.force_; }
  static Vec3& Torque(Rigidbody& rb) { return rb.torque_; }
  static bool& SleepRequested(Rigidbody& rb) { return rb.sleepRequested_; }
  static bool CustomCenterOfMass(const Rigidbody& rb) { return rb.customCenterOfMass_; }
  static Vec3 CenterOfMassSetting(const Rigidbody& rb) { return rb.centerOfMass_; }
  static void SetLoad(Joint& j, Vec3 force, Vec3 torque) {
    j.lastForce_ = force;
    j.lastTorque_ = torque;
  }
};

PhysicsWorld::Backend* BackendOf(Component& c);

// The pose of `o` in the rigid frame of `body`, an object at or above it. Worked out from the
// local transforms between the two, so it stays exactly the same while they do, however the
// pair moves in the world (from the world poses, rounding would make it wobble).
void PoseInBody(const Object& o, const Object& body, Vec3& position, Quat& rotation);
// The world scale of `o` (an object at or below `body`) as Object::LossyScale has it, from the
// body's and the local scales between: an object the body carried along need not work out its
// whole world pose for it.
Vec3 ScaleInBody(const Object& o, const Object& body);
// The scale a collider's shape is built with.
Vec3 ColliderScale(const ColliderRecord& c);
// ColliderRecord::rayBound of a collider as built.
float RayBound(const ColliderRecord& c);

inline unsigned FreezeBits(const Rigidbody& rb) {
  return (rb.freezePositionX ? 1u : 0u) | (rb.freezePositionY ? 2u : 0u) |
         (rb.freezePositionZ ? 4u : 0u) | (rb.freezeRotationX ? 8u : 0u) |
         (rb.freezeRotationY ? 16u : 0u) | (rb.freezeRotationZ ? 32u : 0u);
}

}  // namespace engine
