// The physics world: registration, syncing transforms into Bullet, the step, poses back.
//
// clang-format off
// Index of this file:
// [SECTION] conversions and filter
// [SECTION] lifecycle
// [SECTION] registration
// [SECTION] shapes
// [SECTION] sync
// [SECTION] bodies
// [SECTION] step and poses
// clang-format on
#include "engine/physics/detail/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/core/time.h"
#include "engine/physics/mesh_collider.h"

namespace eng::detail {

// [SECTION] conversions and filter

btVector3 ToBt(Vector3 v) {
  return btVector3(v.x, v.y, v.z);
}
Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(Quaternion q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

namespace {

const ObjectRef* RefOf(const btCollisionObject* o) {
  return static_cast<const ObjectRef*>(o->getUserPointer());
}

// Pairs need a body, solid pairs a dynamic one, and a body never meets its own colliders.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const ObjectRef* r0 = RefOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const ObjectRef* r1 = RefOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!r0 || !r1) return false;
    if (r0->body && r0->body == r1->body) return false;
    if (r0->trigger || r1->trigger) return r0->body || r1->body;
    return r0->dynamic || r1->dynamic;
  }
};

// Layers outside 0..31 act as Default; each object is reported once.
int LayerOf(const GameObject* go) {
  int layer = go->layer();
  if (layer >= 0 && layer < Physics::kLayerCount) return layer;
  static std::set<ObjectId> warned;
  if (warned.insert(go->GetInstanceId()).second)
    Log::Warning("Physics: object '" + go->name + "' has layer " + std::to_string(layer) +
                 ", outside 0..31; it collides as layer 0 (Default)");
  return 0;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  const float eps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < eps;
}

Vector3 AbsScale(const Transform* t) {
  return glm::abs(t->lossyScale());
}

}  // namespace

bool PhysicsWorld::Accepts(const Collider* c, LayerMask mask, QueryTriggers triggers) {
  if (!c || !c->gameObject()) return false;
  if (triggers == QueryTriggers::Ignore && c->isTrigger()) return false;
  return (mask >> LayerOf(c->gameObject())) & 1u;
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* obj, int childIndex) {
  const ObjectRef* r = obj ? RefOf(obj) : nullptr;
  if (!r) return nullptr;
  if (r->collider) return r->collider;
  if (!r->body || !r->body->_state) return nullptr;
  const auto& solids = r->body->_state->solids;
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
  return solids.empty() ? nullptr : solids.front();
}

// [SECTION] lifecycle

namespace {
// Bullet refreshes the bounds of every awake object in each step, and triggers are always
// awake. A standalone static object only moves in Sync, which refreshes its bounds there
// (PlaceStandalone), so after its first refresh the bounds its proxy holds are the ones a
// refresh would compute. Refreshing them again would only re-stage the proxy, which keeps it
// in the broadphase's dynamic set (that decides when pairs are found and dropped); the step
// does exactly that for such objects, without working the bounds out again.
//
// Solid standalone statics (the road) sleep for good: nothing wakes a static object, so the
// step would skip them anyway. The step's own walks over every object (bounds, kinematic
// velocities, islands) visit a list of the other objects instead, in the world's order, so a
// level of a thousand road pieces costs nothing there.
class AwakeList {
 public:
  void Invalidate() { _dirty = true; }
  /// The objects, with their places in the world's array.
  const std::vector<std::pair<btCollisionObject*, int>>& Get(btCollisionObjectArray& all) {
    if (!_dirty) return _list;
    _dirty = false;
    _list.clear();
    for (int i = 0; i < all.size(); ++i) {
      btCollisionObject* o = all[i];
      if (!SleepsForGood(o)) {
        _list.emplace_back(o, i);
        continue;
      }
      // What the island pass leaves on a static object at the end of every step.
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      o->setHitFraction(1);
    }
    return _list;
  }

 private:
  static bool SleepsForGood(const btCollisionObject* o) {
    return o->isStaticObject() && !btRigidBody::upcast(o) && o->hasContactResponse() &&
           o->getActivationState() == ISLAND_SLEEPING;
  }
  std::vector<std::pair<btCollisionObject*, int>> _list;
  bool _dirty = true;
};

// Bullet's island pass, over the awake objects only: a sleeping static object would only be
// marked as belonging to no island, which AwakeList has done once.
class AwakeIslands final : public btSimulationIslandManager {
 public:
  explicit AwakeIslands(AwakeList* awake) : _awake(awake) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (auto [o, at] : _awake->Get(world->getCollisionObjectArray())) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld* world) override {
    int index = 0;
    for (auto [o, at] : _awake->Get(world->getCollisionObjectArray())) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = at;  // the island builder's way back
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  AwakeList* _awake;
};

class BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The world owns its island manager and frees it the way Bullet allocated it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(AwakeIslands), 16)) AwakeIslands(&_awake);
  }
  using btDiscreteDynamicsWorld::addRigidBody;

  /// The object's proxy holds refreshed bounds for its present pose.
  static void MarkBoundsCurrent(btCollisionObject* o) { o->setUserIndex2(kBoundsCurrent); }

  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    _awake.Invalidate();
  }
  void addRigidBody(btRigidBody* b, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
    _awake.Invalidate();
  }
  void removeRigidBody(btRigidBody* b) override {
    btDiscreteDynamicsWorld::removeRigidBody(b);
    _awake.Invalidate();
  }
  void removeCollisionObject(btCollisionObject* o) override {
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    _awake.Invalidate();
  }

  void updateAabbs() override {
    if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
    auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
    for (auto [o, at] : _awake.Get(m_collisionObjects)) {
      if (!o->isActive()) continue;
      const bool fixed = o->isStaticObject() && !btRigidBody::upcast(o);
      auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
      if (fixed && proxy && o->getUserIndex2() == kBoundsCurrent &&
          proxy->stage != btDbvtBroadphase::STAGECOUNT) {
        Restage(*bp, proxy);
        continue;
      }
      updateSingleAabb(o);
      if (fixed) MarkBoundsCurrent(o);
    }
  }

  void saveKinematicState(btScalar timeStep) override {
    for (auto [o, at] : _awake.Get(m_collisionObjects))
      if (btRigidBody* b = btRigidBody::upcast(o);
          b && b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
        b->saveKinematicState(timeStep);
  }

 private:
  static constexpr int kBoundsCurrent = 1;
  AwakeList _awake;

  // What btDbvtBroadphase::setAabb does for a proxy of the dynamic set whose bounds did not
  // change: its leaf still contains them, so only the stage lists change.
  static void Restage(btDbvtBroadphase& bp, btDbvtProxy* p) {
    ++bp.m_updates_call;
    btDbvtProxy*& from = bp.m_stageRoots[p->stage];
    if (p->links[0])
      p->links[0]->links[1] = p->links[1];
    else
      from = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    p->stage = bp.m_stageCurrent;
    p->links[0] = nullptr;
    p->links[1] = to;
    if (to) to->links[0] = p;
    to = p;
  }
};
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components may unregister during static destruction at exit.
  static PhysicsWorld* world = [] {
    auto* w = new PhysicsWorld();
    Engine::AddSystem(w);
    return w;
  }();
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  ResetSettings();
  CreateBullet();
}

void PhysicsWorld::ResetSettings() {
  gravity = Vector3(0, -9.81f, 0);
  for (auto& n : layerNames) n.clear();
  layerNames[0] = "Default";
  for (auto& m : collisionMask) m = Physics::kAllLayers;
  if (_world) {
    _world->setGravity(ToBt(gravity));
    _filtersDirty = true;
  }
}

void PhysicsWorld::CreateBullet() {
  // Bullet's default pools hold 4,096 contact manifolds and algorithms, about 5 MB written
  // through on creation; a level has a few dozen at a time, and any beyond the pool come from
  // the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<BulletWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                         _config.get());
  _filter = std::make_unique<PairFilter>();
  _world->getPairCache()->setOverlapFilterCallback(_filter.get());
  _world->setGravity(ToBt(gravity));
  // Only moving objects need their bounds refreshed; moved statics are refreshed by Sync.
  _world->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::DestroyBullet() {
  if (_world) {
    auto& objs = _world->getCollisionObjectArray();
    while (objs.size() > 0) _world->removeCollisionObject(objs[objs.size() - 1]);
  }
  _world.reset();
  _filter.reset();
  _solver.reset();
  _broadphase.reset();
  _dispatcher.reset();
  _config.reset();
}

void PhysicsWorld::OnReset() {
  // The world's Clear has disabled every component already; drop whatever is left.
  auto colliders = _colliders;
  for (Collider* c : colliders)
    if (c) RemoveCollider(c);
  auto bodies = _bodies;
  for (Rigidbody* b : bodies) RemoveBody(b);
  _colliders.clear();
  _watch.clear();
  _holes = 0;
  _bodies.clear();
  _resolve.clear();
  _pairs.clear();
  _pendingExits.clear();
  listeners.clear();
  DestroyBullet();
  CreateBullet();
  steps = 0;
  _stale = true;
  _scanAll = true;
}

void PhysicsWorld::OnSceneLoaded() {
  std::erase_if(_pendingExits, [](const Event& e) { return !e.a.Get() || !e.b.Get(); });
}

// [SECTION] registration

void PhysicsWorld::AddCollider(Collider* c) {
  SceneChanges::Bump();
  if (!c->_state) c->_state = std::make_unique<ColliderState>();
  ColliderState& s = *c->_state;
  if (s.registered) return;
  s.registered = true;
  s.shapeDirty = true;
  s.owner = nullptr;
  s.solid = false;
  s.index = _colliders.size();
  _colliders.push_back(c);
  _watch.push_back(Watch{c->transform(), c->gameObject(), ~0u, -1});
  c->transform()->Watch();
  _scanAll = true;
  QueueResolve(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  SceneChanges::Bump();
  if (!c->_state || !c->_state->registered) return;
  ColliderState& s = *c->_state;
  DropPairsOf(c);
  DetachFromOwner(c);
  RemoveStandalone(c);
  s.registered = false;
  s.shape.reset();
  s.keepAlive.reset();
  s.usable = false;
  s.shapeDirty = true;
  // A hole, closed at the next sync: tearing down a level stays linear.
  if (s.index < _colliders.size() && _colliders[s.index] == c) {
    _watch[s.index].transform->Unwatch();
    _colliders[s.index] = nullptr;
    ++_holes;
  }
  s.index = SIZE_MAX;
  ++s.removals;  // its pending resolve requests lapse (a scan here made teardown quadratic)
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  SceneChanges::Bump();
  if (!b->_state) b->_state = std::make_unique<BodyState>();
  BodyState& s = *b->_state;
  if (s.registered) return;
  s.registered = true;
  s.rebuild = true;
  s.solids.clear();
  s.riders.clear();
  _bodies.push_back(b);
  // Colliders below now belong to this body (unless a nearer body holds them).
  for (Collider* c : b->GetComponentsInChildren<Collider>(true))
    if (c->_state && c->_state->registered) QueueResolve(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  SceneChanges::Bump();
  if (!b->_state || !b->_state->registered) return;
  BodyState& s = *b->_state;
  if (s.body) {
    b->_velocity = FromBt(s.body->getLinearVelocity());
    b->_angularVelocity = FromBt(s.body->getAngularVelocity());
  }
  RemoveBodyFromWorld(b);
  std::vector<Collider*> held = s.solids;
  held.insert(held.end(), s.riders.begin(), s.riders.end());
  for (Collider* c : held) {
    DetachFromOwner(c);
    QueueResolve(c);  // static now, or held by a body further up
  }
  s.solids.clear();
  s.riders.clear();
  s.body.reset();
  s.compound.reset();
  s.registered = false;
  std::erase(_bodies, b);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  SceneChanges::Bump();
  if (!c->_state || !c->_state->registered) return;
  c->_state->shapeDirty = true;
  QueueResolve(c);  // a trigger flag change moves it between compound and riders
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
  SceneChanges::Bump();
  if (b->_state && b->_state->registered) b->_state->rebuild = true;
}

Rigidbody* PhysicsWorld::FindOwner(const Collider* c) const {
  for (Transform* t = c->transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
        if (rb->_state && rb->_state->registered) return rb;
  return nullptr;
}

void PhysicsWorld::DetachFromOwner(Collider* c) {
  ColliderState& s = *c->_state;
  if (Rigidbody* owner = s.owner) {
    BodyState& os = *owner->_state;
    if (s.solid) {
      std::erase(os.solids, c);
      // The compound still points at this shape: take the body out until it is rebuilt.
      RemoveBodyFromWorld(owner);
      os.rebuild = true;
    } else {
      std::erase(os.riders, c);
    }
  }
  RemoveStandalone(c);
  s.owner = nullptr;
  s.solid = false;
  s.childIndex = -1;
}

// [SECTION] shapes

namespace {
struct MeshKeep {
  std::shared_ptr<const CollisionMesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};
}  // namespace

bool PhysicsWorld::BuildShape(Collider* c) {
  ColliderState& s = *c->_state;
  s.shape.reset();
  s.keepAlive.reset();
  s.usable = false;
  ShapeDesc d;
  c->DescribeShape(d);
  s.kind = d.kind;
  Vector3 scale = AbsScale(c->transform());
  s.scale = scale;
  s.shapeDirty = false;
  switch (d.kind) {
    case ShapeDesc::Kind::None:
      return false;
    case ShapeDesc::Kind::Box: {
      Vector3 half = 0.5f * d.size * scale;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      float minHalf = std::min({half.x, half.y, half.z});
      box->setMargin(std::clamp(minHalf * 0.5f, 0.001f, 0.04f));
      s.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere:
      s.shape = std::make_unique<btSphereShape>(d.radius * std::max({scale.x, scale.y, scale.z}));
      break;
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float r = d.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float h = std::max(0.0f, d.height * scale[axis] - 2 * r);
      if (axis == 0)
        s.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (axis == 1)
        s.shape = std::make_unique<btCapsuleShape>(r, h);
      else
        s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      break;
    }
    case ShapeDesc::Kind::ConvexMesh: {
      if (!d.mesh || d.mesh->vertices.empty()) return false;
      auto hull = std::make_unique<btConvexHullShape>(
          &d.mesh->vertices[0].x, static_cast<int>(d.mesh->vertices.size()), sizeof(Vector3));
      hull->setLocalScaling(ToBt(scale));
      hull->optimizeConvexHull();
      hull->recalcLocalAabb();
      s.shape = std::move(hull);
      break;
    }
    case ShapeDesc::Kind::TriangleMesh: {
      if (!d.mesh || d.mesh->triangles.empty()) return false;
      auto keep = std::make_shared<MeshKeep>();
      keep->mesh = d.mesh;
      // Bullet reads the arrays through non-const pointers but never writes them.
      keep->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(d.mesh->triangles.size() / 3),
          const_cast<int*>(d.mesh->triangles.data()), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(d.mesh->vertices.size()), const_cast<btScalar*>(&d.mesh->vertices[0].x),
          static_cast<int>(sizeof(Vector3)));
      auto tri = std::make_unique<btBvhTriangleMeshShape>(keep->array.get(), true);
      if (scale != Vector3(1, 1, 1)) tri->setLocalScaling(ToBt(scale));
      s.keepAlive = keep;
      s.shape = std::move(tri);
      break;
    }
  }
  s.usable = s.shape != nullptr;
  return s.usable;
}

// World pose of the collider's shape: its transform, moved by the scaled centre.
static btTransform ColliderWorld(const Collider* c) {
  const Transform* t = c->transform();
  Quaternion r = t->rotation();
  Vector3 p = t->position() + r * (t->lossyScale() * c->center());
  return btTransform(ToBt(r), ToBt(p));
}

// Pose of a collider relative to its body's frame, from the transforms (the root may show an
// interpolated pose; the relation between root and child does not depend on it).
static btTransform RelativeToBody(const Collider* c, const Transform* root, Vector3 comRel) {
  Quaternion rootRotInv = Inverse(root->rotation());
  btTransform w = ColliderWorld(c);
  Vector3 rel = rootRotInv * (FromBt(w.getOrigin()) - root->position()) - comRel;
  Quaternion relRot = Normalize(rootRotInv * FromBt(w.getRotation()));
  return btTransform(ToBt(relRot), ToBt(rel));
}

void PhysicsWorld::AddStandalone(Collider* c) {
  ColliderState& s = *c->_state;
  RemoveStandalone(c);
  if (!s.usable) return;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(s.shape.get());
  int flags =
      s.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  // Triggers stay awake so they notice sleeping bodies; solid statics sleep.
  obj->forceActivationState(s.owner || c->isTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  obj->setFriction(c->friction());
  obj->setRestitution(c->bounciness());
  s.ref = ObjectRef{c, s.owner, c->isTrigger(), s.owner && !s.owner->isKinematic()};
  obj->setUserPointer(&s.ref);
  if (s.owner && s.owner->_state->body)
    obj->setWorldTransform(s.owner->_state->body->getWorldTransform() * s.localInBody);
  else
    obj->setWorldTransform(ColliderWorld(c));
  s.layer = LayerOf(c->gameObject());
  _world->addCollisionObject(obj.get(), static_cast<int>(1u << s.layer),
                             static_cast<int>(collisionMask[s.layer]));
  s.object = std::move(obj);
}

void PhysicsWorld::RemoveStandalone(Collider* c) {
  ColliderState& s = *c->_state;
  if (!s.object) return;
  _world->removeCollisionObject(s.object.get());
  s.object.reset();
}

void PhysicsWorld::PlaceStandalone(Collider* c) {
  ColliderState& s = *c->_state;
  if (!s.object) return;
  s.object->setWorldTransform(ColliderWorld(c));
  _world->updateSingleAabb(s.object.get());
  if (s.object->isStaticObject()) BulletWorld::MarkBoundsCurrent(s.object.get());
}

void PhysicsWorld::PlaceRiders(BodyState& s) {
  if (!s.body || s.riders.empty()) return;
  // Placing riders again at the same poses would only re-stage their proxies, which every
  // step does for them anyway (triggers stay awake).
  const btTransform& frame = s.body->getWorldTransform();
  if (!s.ridersStale && std::memcmp(&frame, &s.ridersPlacedAt, sizeof frame) == 0) return;
  s.ridersStale = false;
  s.ridersPlacedAt = frame;
  for (Collider* c : s.riders) {
    ColliderState& cs = *c->_state;
    if (!cs.object) continue;
    cs.object->setWorldTransform(s.body->getWorldTransform() * cs.localInBody);
    _world->updateSingleAabb(cs.object.get());
  }
}

// [SECTION] sync

void PhysicsWorld::ResolveOwners() {
  auto list = std::move(_resolve);
  _resolve.clear();
  for (auto& request : list) {
    Collider* c = request.collider.Get();
    if (!c || !c->_state || !c->_state->registered) continue;
    ColliderState& s = *c->_state;
    if (request.removals != s.removals) continue;
    Rigidbody* owner = FindOwner(c);
    bool solid = owner && !c->isTrigger();
    bool same = owner == s.owner && solid == s.solid && !s.shapeDirty;
    if (same && (owner || s.object || !s.usable)) continue;
    DetachFromOwner(c);
    s.owner = owner;
    s.solid = solid;
    if (s.shapeDirty || !s.shape) BuildShape(c);
    s.version = c->transform()->version();
    if (owner) {
      BodyState& os = *owner->_state;
      if (solid) {
        os.solids.push_back(c);
        os.rebuild = true;
      } else {
        os.riders.push_back(c);
        if (!os.rebuild && os.body) {
          s.localInBody = RelativeToBody(c, owner->transform(), os.comRel);
          os.ridersStale = true;
          AddStandalone(c);
        } else {
          os.rebuild = true;
        }
      }
    } else {
      AddStandalone(c);
    }
  }
}

void PhysicsWorld::SyncBody(Rigidbody* b) {
  BodyState& s = *b->_state;
  if (s.rebuild || !s.body) return;  // rebuilt below from the transform
  Transform* t = b->transform();
  if (LayerOf(b->gameObject()) != s.layer) {
    s.rebuild = true;
    return;
  }
  if (t->version() != s.version) Teleport(b, s.velocityWritten);
  if (s.hasTarget) {
    s.hasTarget = false;
    if (b->isKinematic()) {
      // Bullet derives the kinematic velocity from the old and new poses in the step.
      s.body->setWorldTransform(BodyFrame(s, s.targetPos, s.targetRot));
      if (s.body->isInWorld()) _world->updateSingleAabb(s.body.get());
    }
  }
}

void PhysicsWorld::SyncCollider(Collider* c) {
  ColliderState& s = *c->_state;
  Transform* t = c->transform();
  unsigned v = t->version();
  if (s.shapeDirty) {
    QueueResolve(c);
    return;
  }
  int layer = LayerOf(c->gameObject());
  if (v == s.version && (s.solid || layer == s.layer)) return;
  bool moved = v != s.version;
  s.version = v;
  if (moved) {
    if (FindOwner(c) != s.owner) {
      QueueResolve(c);  // reparented under or away from a body
      return;
    }
    if (AbsScale(t) != s.scale) {
      s.shapeDirty = true;
      QueueResolve(c);
      return;
    }
  }
  if (Rigidbody* owner = s.owner) {
    BodyState& os = *owner->_state;
    if (os.rebuild) return;
    btTransform rel = RelativeToBody(c, owner->transform(), os.comRel);
    if (s.solid) {
      if (!SameTransform(rel, s.localInBody)) os.rebuild = true;
    } else {
      s.localInBody = rel;
      os.ridersStale = true;
      if (layer != s.layer) AddStandalone(c);
    }
    return;
  }
  if (layer != s.layer)
    AddStandalone(c);
  else
    PlaceStandalone(c);
}

void PhysicsWorld::RefreshFilters() {
  _filtersDirty = false;
  for (Rigidbody* b : _bodies) b->_state->rebuild = true;
  for (Collider* c : _colliders)
    if (c && c->_state->object) AddStandalone(c);
}

void PhysicsWorld::CompactColliders() {
  size_t n = 0;
  for (size_t i = 0; i < _colliders.size(); ++i) {
    if (!_colliders[i]) continue;
    _colliders[n] = _colliders[i];
    _watch[n] = _watch[i];
    _colliders[n]->_state->index = n;
    ++n;
  }
  _colliders.resize(n);
  _watch.resize(n);
  _holes = 0;
}

void PhysicsWorld::SyncWatched(size_t i) {
  if (!_colliders[i]) return;
  Watch& w = _watch[i];
  const unsigned v = w.transform->version();
  const int layer = w.object->layer();
  if (v == w.version && layer == w.layer) return;  // the common case: nothing moved
  w.version = v;
  w.layer = layer;
  SyncCollider(_colliders[i]);
}

void PhysicsWorld::Sync() {
  if (_syncing) return;
  // Everything a sync reads counts as a scene change or sets one of these.
  const unsigned at = SceneChanges::count();
  if (at == _syncedAt && !_stale && !_holes && !_filtersDirty && _resolve.empty()) return;
  _syncedAt = at;
  _stale = false;
  _syncing = true;
  if (_holes) CompactColliders();
  if (_filtersDirty) RefreshFilters();
  if (!_resolve.empty()) ResolveOwners();
  for (Rigidbody* b : _bodies) SyncBody(b);
  if (_scanAll) {
    _scanAll = false;
    for (size_t i = 0; i < _colliders.size(); ++i) SyncWatched(i);
  } else {
    // Only colliders whose transform or layer changed can differ from what they hold; taken
    // in registration order, like the whole list.
    _changed.clear();
    for (Transform* t : Transform::ChangedWatched())
      for (auto& comp : t->gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()))
          if (c->_state && c->_state->registered && c->_state->index < _colliders.size())
            _changed.push_back(c->_state->index);
    std::sort(_changed.begin(), _changed.end());
    for (size_t i : _changed) SyncWatched(i);
  }
  Transform::ClearChangedWatched();
  if (!_resolve.empty()) ResolveOwners();
  for (size_t i = 0; i < _bodies.size(); ++i)
    if (_bodies[i]->_state->rebuild) RebuildBody(_bodies[i]);
  for (Rigidbody* b : _bodies) PlaceRiders(*b->_state);
  _syncing = false;
}

// [SECTION] bodies

btTransform PhysicsWorld::BodyFrame(const BodyState& s, Vector3 pos, Quaternion rot) {
  return btTransform(ToBt(rot), ToBt(pos + rot * s.comRel));
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* b) {
  BodyState& s = *b->_state;
  if (!s.body || s.body->isInWorld()) return;
  s.layer = LayerOf(b->gameObject());
  // A kinematic body without a solid shape cannot touch anything, and the step never moves
  // it; in the world it would only be re-sorted in the broadphase at every pose (a car's
  // trigger sensors are such bodies, moved with the car several times a frame).
  s.outside = b->isKinematic() && s.compound && s.compound->getNumChildShapes() == 0;
  if (s.outside) return;
  _world->addRigidBody(s.body.get(), static_cast<int>(1u << s.layer),
                       static_cast<int>(collisionMask[s.layer]));
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* b) {
  BodyState& s = *b->_state;
  if (s.body && s.body->isInWorld()) _world->removeRigidBody(s.body.get());
  s.outside = false;
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
  BodyState& s = *b->_state;
  Transform* t = b->transform();
  bool existed = s.body != nullptr;
  bool movedByCode = !existed || t->version() != s.version;
  Vector3 v = existed ? FromBt(s.body->getLinearVelocity()) : b->_velocity;
  Vector3 w = existed ? FromBt(s.body->getAngularVelocity()) : b->_angularVelocity;
  if (existed && movedByCode && !s.velocityWritten) v = w = Vector3(0);
  Vector3 rootPos = t->position();
  Quaternion rootRot = t->rotation();
  if (existed && !movedByCode) {
    rootRot = b->rotation();
    rootPos = b->position();
  }
  RemoveBodyFromWorld(b);

  // Shapes and the centre of mass.
  struct Part {
    Collider* c;
    btTransform rel;  // relative to the root, centre of mass not yet removed
    float volume;
  };
  std::vector<Part> parts;
  const bool kinematic = b->isKinematic();
  for (Collider* c : s.solids) {
    ColliderState& cs = *c->_state;
    cs.childIndex = -1;
    if (cs.shapeDirty || !cs.shape) BuildShape(c);
    if (!cs.usable) continue;
    if (cs.kind == ShapeDesc::Kind::TriangleMesh && !kinematic) {
      Log::Error("MeshCollider on '" + c->gameObject()->name +
                 "': a triangle mesh cannot move with a dynamic Rigidbody; make it convex "
                 "or the body kinematic. It is left out of the body.");
      continue;
    }
    btVector3 lo, hi;
    cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    parts.push_back({c, RelativeToBody(c, t, Vector3(0)), ext.x() * ext.y() * ext.z()});
  }
  Vector3 rootScale = t->lossyScale();
  if (b->_comSet) {
    s.comRel = rootScale * b->_com;
  } else {
    Vector3 sum(0);
    float total = 0;
    for (auto& p : parts) {
      float wgt = std::max(p.volume, 1e-9f);
      sum += wgt * FromBt(p.rel.getOrigin());
      total += wgt;
    }
    s.comRel = total > 0 ? sum / total : Vector3(0);
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  float friction = 0, bounce = 0;
  for (auto& p : parts) {
    ColliderState& cs = *p.c->_state;
    cs.localInBody = btTransform(p.rel.getBasis(), p.rel.getOrigin() - ToBt(s.comRel));
    cs.childIndex = compound->getNumChildShapes();
    compound->addChildShape(cs.localInBody, cs.shape.get());
    cs.version = p.c->transform()->version();
    friction += p.c->friction();
    bounce += p.c->bounciness();
  }
  // Contacts and queries map child indices back to colliders.
  std::vector<Collider*> ordered;
  for (auto& p : parts) ordered.push_back(p.c);
  for (Collider* c : s.solids)
    if (c->_state->childIndex < 0) ordered.push_back(c);
  s.solids = ordered;

  float mass = kinematic ? 0.0f : b->_mass;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (compound->getNumChildShapes() > 0) {
      compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a bare body: a small ball
    }
    btScalar floor = mass * 1e-4f;
    inertia.setMax(btVector3(floor, floor, floor));
  }
  if (!s.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    s.body = std::make_unique<btRigidBody>(info);
  } else {
    s.body->setCollisionShape(compound.get());
    s.body->setMassProps(mass, inertia);
  }
  s.compound = std::move(compound);
  btRigidBody& body = *s.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  int bflags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!b->_useGravity || kinematic) bflags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bflags);
  body.setGravity(bflags & BT_DISABLE_WORLD_GRAVITY ? btVector3(0, 0, 0) : ToBt(gravity));
  body.setDamping(1 - std::exp(-b->_drag), 1 - std::exp(-b->_angularDrag));
  body.setSleepingThresholds(0.1f, 0.1f);
  int n = static_cast<int>(parts.size());
  body.setFriction(n ? friction / n : 0.6f);
  body.setRestitution(n ? bounce / n : 0.0f);
  if (b->_continuous && n) {
    btVector3 lo, hi;
    s.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = 0.5f * (hi - lo);
    float r = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(0.5f * r);
    body.setCcdSweptSphereRadius(0.9f * r);
  } else {
    body.setCcdMotionThreshold(0);
  }
  btTransform frame = BodyFrame(s, rootPos, rootRot);
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  body.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(v));
  body.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(w));
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  body.updateInertiaTensor();
  s.ref = ObjectRef{nullptr, b, false, !kinematic};
  body.setUserPointer(&s.ref);
  AddBodyToWorld(b);
  s.version = t->version();
  s.prevPos = s.curPos = rootPos;
  s.prevRot = s.curRot = rootRot;
  s.rebuild = false;
  s.hasTarget = false;

  for (Collider* c : s.riders) {
    ColliderState& cs = *c->_state;
    if (cs.shapeDirty || !cs.shape) BuildShape(c);
    cs.localInBody = RelativeToBody(c, t, s.comRel);
    s.ridersStale = true;
    cs.version = c->transform()->version();
    AddStandalone(c);
  }
  for (Collider* c : s.solids) c->_state->version = c->transform()->version();
}

void PhysicsWorld::Teleport(Rigidbody* b, bool keepVelocity) {
  BodyState& s = *b->_state;
  Transform* t = b->transform();
  Vector3 pos = t->position();
  Quaternion rot = Normalize(t->rotation());
  btRigidBody& body = *s.body;
  btTransform frame = BodyFrame(s, pos, rot);
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  if (!keepVelocity) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  // Old contact points would push the body at its new place.
  if (body.getBroadphaseHandle())
    _world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        body.getBroadphaseHandle(), _dispatcher.get());
  if (body.isInWorld()) _world->updateSingleAabb(&body);
  for (Collider* c : s.riders)
    if (ColliderState& cs = *c->_state; cs.object && cs.object->getBroadphaseHandle())
      _world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
          cs.object->getBroadphaseHandle(), _dispatcher.get());
  if (!body.isKinematicObject()) body.activate(true);
  s.version = t->version();
  s.prevPos = s.curPos = pos;
  s.prevRot = s.curRot = rot;
  s.hasTarget = false;
}

void PhysicsWorld::WakeBody(BodyState& s) {
  // Only a sleeping body is woken: waking restarts the rest timer, and a car writing its
  // velocity every step must still be able to fall asleep when parked.
  if (s.body && !s.body->isKinematicObject() && !s.body->isActive()) s.body->activate(true);
}

// [SECTION] step and poses

void PhysicsWorld::FixedStep(float dt) {
  Sync();
  for (Rigidbody* b : _bodies)
    if (BodyState& s = *b->_state; s.body) s.preStepVelocity = FromBt(s.body->getLinearVelocity());
  // Listeners only push bodies: their queries need no new sync (the vehicle casts four rays
  // per car per step, and a sync visits every collider).
  auto list = listeners;
  _syncing = true;
  for (Physics::StepListener* l : list)
    if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) l->OnPhysicsStep(dt);
  _syncing = false;
  // What the step does for the kinematic bodies it holds: their velocity from the last move.
  for (Rigidbody* b : _bodies)
    if (BodyState& s = *b->_state; s.outside && s.body->getActivationState() != ISLAND_SLEEPING)
      s.body->saveKinematicState(dt);
  _world->stepSimulation(dt, 0, dt);
  ++steps;
  _stale = true;  // bodies moved: their riders follow in the next sync
  WriteBackPoses();
  for (Rigidbody* b : _bodies) b->_state->velocityWritten = false;
  std::vector<Event> events;
  CollectContacts(events);
  Dispatch(events);
}

void PhysicsWorld::WriteBackPoses() {
  for (Rigidbody* b : _bodies) {
    BodyState& s = *b->_state;
    if (!s.body || !(s.body->isInWorld() || s.outside)) continue;
    Transform* t = b->transform();
    s.prevPos = s.curPos;
    s.prevRot = s.curRot;
    const btTransform& tr = s.body->getWorldTransform();
    Quaternion rot = Normalize(FromBt(tr.getRotation()));
    Vector3 pos = FromBt(tr.getOrigin()) - rot * s.comRel;
    s.curPos = pos;
    s.curRot = rot;
    if (t->version() != s.version) continue;  // moved by code meanwhile: teleported next sync
    if (pos == t->position() && rot == t->rotation()) continue;  // asleep
    t->SetPositionAndRotation(pos, rot);
    s.version = t->version();
    for (Collider* c : s.solids) c->_state->version = c->transform()->version();
    for (Collider* c : s.riders) c->_state->version = c->transform()->version();
  }
}

void PhysicsWorld::Update() {
  float fixed = Time::fixedDeltaTime();
  float alpha = std::clamp((Time::time() - Time::fixedTime()) / fixed, 0.0f, 1.0f);
  for (Rigidbody* b : _bodies) {
    if (b->_interpolation != RigidbodyInterpolation::Interpolate) continue;
    BodyState& s = *b->_state;
    if (!s.body || !s.body->isInWorld() || b->isKinematic()) continue;
    Transform* t = b->transform();
    if (t->version() != s.version) continue;  // moved by code: that pose wins
    if (s.prevPos == s.curPos && s.prevRot == s.curRot) continue;
    Vector3 pos = LerpUnclamped(s.prevPos, s.curPos, alpha);
    Quaternion rot = Slerp(s.prevRot, s.curRot, alpha);
    t->SetPositionAndRotation(pos, rot);
    s.version = t->version();
    for (Collider* c : s.solids) c->_state->version = c->transform()->version();
    for (Collider* c : s.riders) c->_state->version = c->transform()->version();
  }
}

}  // namespace eng::detail
