// The simulation behind the physics components. Internal to engine/physics: Bullet types
// never leave this folder.
//
// clang-format off
// Index of this file:
// [SECTION] states
// [SECTION] world
// clang-format on
#pragma once

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/shape_desc.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng::detail {

// [SECTION] states

// What a Collider and a Rigidbody own in the simulation.

/// What the user pointer of every Bullet collision object points at.
struct ObjectRef {
  Collider* collider = nullptr;  // standalone collider; null for a body's compound
  Rigidbody* body = nullptr;     // the body it belongs to, if any
  bool trigger = false;
  bool dynamic = false;  // belongs to a dynamic (not kinematic) body
};

struct ColliderState {
  bool registered = false;
  size_t index = SIZE_MAX;          // in the world's collider list while registered
  bool shapeDirty = true;           // settings changed since the shape was built
  std::shared_ptr<void> keepAlive;  // mesh arrays and interface the shape reads (outlives it)
  std::unique_ptr<btCollisionShape> shape;  // scaled, centred on the collider's centre
  ShapeDesc::Kind kind = ShapeDesc::Kind::None;
  bool usable = false;         // has a shape the simulation can use
  Rigidbody* owner = nullptr;  // the body moving it, or null
  bool solid = false;          // a child of the owner's compound (else standalone)
  int childIndex = -1;         // in the owner's compound
  btTransform localInBody = btTransform::getIdentity();  // pose relative to the body frame
  std::unique_ptr<btCollisionObject> object;  // standalone object (static, or trigger rider)
  ObjectRef ref;
  unsigned version = 0;    // transform version last seen
  Vector3 scale{1, 1, 1};  // world scale the shape was built for
  int layer = 0;           // layer the object was added with
  unsigned removals = 0;   // times taken out: resolve requests from before are void
};

struct BodyState {
  bool registered = false;
  bool rebuild = true;  // colliders or settings changed
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectRef ref;
  std::vector<Collider*> solids;  // compound children by index
  std::vector<Collider*> riders;  // triggers that follow the body
  Vector3 comRel{0, 0, 0};        // centre of mass from the origin, world units, body axes
  unsigned version = 0;           // transform version last written or seen
  int layer = 0;
  bool outside = false;          // kinematic with no solid shape: kept out of Bullet's world
  bool velocityWritten = false;  // velocity set by code since the last step
  bool hasTarget = false;        // kinematic MovePosition/MoveRotation pending
  Vector3 targetPos{0, 0, 0};
  Quaternion targetRot{1, 0, 0, 0};
  // Origin poses of the last two steps (interpolation) and the last one written.
  Vector3 prevPos{0, 0, 0}, curPos{0, 0, 0};
  Quaternion prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
  Vector3 preStepVelocity{0, 0, 0};
  // The body's frame its riders were last placed from; they are placed again only when it or
  // a rider's place on the body changed.
  btTransform ridersPlacedAt = btTransform::getIdentity();
  bool ridersStale = true;
};

// [SECTION] world

// The System stepping Bullet in the frame loop.
class PhysicsWorld final : public System {
 public:
  FramePhase Phase() const override { return FramePhase::Physics; }
  /// The world, installed in the frame loop on first use.
  static PhysicsWorld& Get();

  void FixedStep(float dt) override;
  void Update() override;  // interpolated poses
  void OnSceneLoaded() override;
  void OnReset() override;

  // Registration (from the components' OnEnable / OnDisable / destructors).
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void ColliderChanged(Collider* c);
  void BodyChanged(Rigidbody* b);

  /// Brings the simulation up to date with the transforms.
  void Sync();

  // Body helpers for Rigidbody.
  static btTransform BodyFrame(const BodyState& s, Vector3 pos, Quaternion rot);
  void Teleport(Rigidbody* b, bool keepVelocity);
  void WakeBody(BodyState& s);

  // Settings.
  Vector3 gravity = Vector3(0, -9.81f, 0);
  std::string layerNames[Physics::kLayerCount];
  LayerMask collisionMask[Physics::kLayerCount];
  void ResetSettings();
  void RefreshFilters();  // layer matrix changed

  // Queries.
  bool RayClosest(const RayQuery& q, RaycastHit* hit);
  void RayEach(std::span<const RayQuery> queries, std::span<RaycastHit> hits);
  void RayAll(const RayQuery& q, std::vector<RaycastHit>& hits);  // `hits` cleared first
  void Overlap(Vector3 center, float radius, LayerMask mask, QueryTriggers t,
               std::vector<Collider*>& found);
  /// The collider a contact or query reached inside a collision object.
  static Collider* ResolveCollider(const btCollisionObject* obj, int childIndex);
  static bool Accepts(const Collider* c, LayerMask mask, QueryTriggers triggers);
  static ColliderState* StateOf(const Collider* c) { return c ? c->_state.get() : nullptr; }
  static BodyState* StateOf(const Rigidbody* b) { return b ? b->_state.get() : nullptr; }

  std::vector<Physics::StepListener*> listeners;
  long steps = 0;
  btDiscreteDynamicsWorld* bullet() { return _world.get(); }

 private:
  PhysicsWorld();
  void CreateBullet();
  void DestroyBullet();

  // Sync helpers.
  Rigidbody* FindOwner(const Collider* c) const;
  void ResolveOwners();
  void QueueResolve(Collider* c) { _resolve.push_back({Handle<Collider>(c), c->_state->removals}); }
  void RebuildBody(Rigidbody* b);
  bool BuildShape(Collider* c);
  void AddStandalone(Collider* c);
  void RemoveStandalone(Collider* c);
  void PlaceStandalone(Collider* c);
  void PlaceRiders(BodyState& s);
  void DetachFromOwner(Collider* c);
  void SyncBody(Rigidbody* b);
  void SyncCollider(Collider* c);
  void WriteBackPoses();
  void AddBodyToWorld(Rigidbody* b);
  void RemoveBodyFromWorld(Rigidbody* b);

  // Contacts.
  struct PairKey {
    ObjectId a = 0, b = 0;  // a < b
    auto operator<=>(const PairKey&) const = default;
  };
  struct Pair {
    Handle<Collider> a, b;
    bool trigger = false;
  };
  struct Found {
    Collider* a = nullptr;  // the lower id
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> onA;  // normals towards a
    Vector3 impulseOnA{0, 0, 0};
  };
  struct Event {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
    Handle<Collider> a, b;
    std::vector<ContactPoint> onA;
    Vector3 impulseOnA{0, 0, 0};
    Vector3 velA{0, 0, 0}, velB{0, 0, 0};
  };
  void CollectContacts(std::vector<Event>& events);
  void Dispatch(std::vector<Event>& events);
  void DispatchSide(const Event& e, bool sideA);
  void DropPairsOf(Collider* c);

  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::unique_ptr<btOverlapFilterCallback> _filter;

  std::vector<Collider*> _colliders;  // registration order
  // What each sync reads per collider, side by side so the scan stays in cache; same order
  // as _colliders.
  struct Watch {
    Transform* transform;
    GameObject* object;
    unsigned version;
    int layer;
  };
  std::vector<Watch> _watch;
  size_t _holes = 0;  // removed colliders left as nulls in _colliders until the next sync
  void CompactColliders();
  std::vector<Rigidbody*> _bodies;  // registration order
  // Colliders whose owning body must be found again. A request made before the collider was
  // last removed is void, as if removing it had taken its requests out of the list.
  struct ResolveRequest {
    Handle<Collider> collider;
    unsigned removals;
  };
  std::vector<ResolveRequest> _resolve;
  bool _filtersDirty = false;
  std::map<PairKey, Pair> _pairs;    // touching pairs after the last step
  std::vector<Event> _pendingExits;  // pairs broken by a collider leaving the simulation
  // RayEach's working lists, kept between calls.
  struct RayScratch {
    btVector3 from, to;
    float length;
    bool valid;
  };
  std::vector<RayScratch> _rayScratch;
  std::vector<const btDbvtNode*> _leafScratch;
  bool _syncing = false;
  // SceneChanges::count() when the last full sync began; `_stale` forces the next one (after a
  // step, a reset or a settings change).
  unsigned _syncedAt = 0;
  bool _stale = true;
  // The sync visits only colliders on transforms listed as changed (Transform::ChangedWatched),
  // unless colliders were added since the last one.
  bool _scanAll = true;
  std::vector<size_t> _changed;  // indices in _colliders, working storage
  void SyncWatched(size_t i);
};

btVector3 ToBt(Vector3 v);
Vector3 FromBt(const btVector3& v);
btQuaternion ToBt(Quaternion q);
Quaternion FromBt(const btQuaternion& q);

}  // namespace eng::detail
