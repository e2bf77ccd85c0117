// Ray casts and sphere overlaps, filtered by layer mask, triggers and an ignored body.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"

namespace eng::detail {

namespace {

struct QueryFilter {
  LayerMask mask;
  QueryTriggers triggers;
  const Rigidbody* ignore;

  // Broadphase level: standalone colliders are decided here, compounds per child later.
  bool Proxy(const btBroadphaseProxy* p) const {
    auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
    auto* r = static_cast<const ObjectRef*>(obj->getUserPointer());
    if (!r) return false;
    if (ignore && r->body == ignore) return false;
    if (r->collider) return PhysicsWorld::Accepts(r->collider, mask, triggers);
    return true;
  }
  Collider* Resolve(const btCollisionObject* obj, int child) const {
    Collider* c = PhysicsWorld::ResolveCollider(obj, child);
    return PhysicsWorld::Accepts(c, mask, triggers) ? c : nullptr;
  }
};

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A ray needs a finite origin and a direction; logged once so a per-frame mistake is seen
// without flooding the log.
bool ValidRay(const RayQuery& q, btVector3& from, btVector3& to, float& length) {
  float len = Magnitude(q.direction);
  if (!Finite(q.origin) || !Finite(q.direction) || len < 1e-12f || std::isnan(q.maxDistance)) {
    static bool told = false;
    if (!told) {
      told = true;
      Log::Warning("Physics ray cast with a zero or non-finite origin/direction hits nothing");
    }
    return false;
  }
  length = std::clamp(q.maxDistance, 0.0f, Physics::kMaxRayDistance);
  if (length <= 0) return false;
  from = ToBt(q.origin);
  to = ToBt(q.origin + q.direction / len * length);
  return true;
}

// The child index of a compound or the triangle of a mesh.
int ShapeIndex(const btCollisionWorld::LocalRayResult& r) {
  return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

bool IsTriangleMesh(const Collider* c) {
  const ColliderState* s = PhysicsWorld::StateOf(c);
  return s && s->kind == ShapeDesc::Kind::TriangleMesh;
}

void FillHit(RaycastHit& hit, const btCollisionWorld::LocalRayResult& r, bool normalInWorld,
             const btVector3& from, const btVector3& to, float length, Collider* c) {
  btVector3 n = r.m_hitNormalLocal;
  if (!normalInWorld) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
  hit.point = FromBt(from.lerp(to, r.m_hitFraction));
  hit.normal = Normalized(FromBt(n));
  hit.distance = r.m_hitFraction * length;
  hit.collider = c;
  const auto* ref = static_cast<const ObjectRef*>(r.m_collisionObject->getUserPointer());
  hit.triangleIndex = ref && ref->collider && IsTriangleMesh(c) ? ShapeIndex(r) : -1;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
  QueryFilter f;
  btVector3 from, to;
  float length = 0;
  RaycastHit hit;
  bool any = false;
  bool needsCollision(btBroadphaseProxy* p) const override { return f.Proxy(p); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = f.Resolve(r.m_collisionObject, ShapeIndex(r));
    if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    FillHit(hit, r, normalInWorld, from, to, length, c);
    any = true;
    return r.m_hitFraction;
  }
};

struct AllRays final : btCollisionWorld::RayResultCallback {
  QueryFilter f;
  btVector3 from, to;
  float length = 0;
  std::vector<RaycastHit> hits;
  std::unordered_map<const Collider*, size_t> index;  // one hit per collider: its nearest
  bool needsCollision(btBroadphaseProxy* p) const override { return f.Proxy(p); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = f.Resolve(r.m_collisionObject, ShapeIndex(r));
    if (!c) return m_closestHitFraction;
    RaycastHit h;
    FillHit(h, r, normalInWorld, from, to, length, c);
    auto [it, added] = index.emplace(c, hits.size());
    if (added)
      hits.push_back(h);
    else if (h.distance < hits[it->second].distance)
      hits[it->second] = h;
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep going to the end of the ray
  }
};

struct SphereContacts final : btCollisionWorld::ContactResultCallback {
  QueryFilter f;
  const btCollisionObject* probe = nullptr;
  std::vector<Collider*> out;
  std::unordered_set<const Collider*> seen;
  bool needsCollision(btBroadphaseProxy* p) const override { return f.Proxy(p); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    bool zeroIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* obj =
        zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = f.Resolve(obj, zeroIsProbe ? i1 : i0);
    if (c && seen.insert(c).second) out.push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::RayClosest(const RayQuery& q, RaycastHit* hit) {
  Sync();
  ClosestRay cb;
  if (!ValidRay(q, cb.from, cb.to, cb.length)) return false;
  cb.f = QueryFilter{q.layerMask, q.triggers, q.ignoreBody};
  _world->rayTest(cb.from, cb.to, cb);
  if (cb.any && hit) *hit = cb.hit;
  return cb.any;
}

std::vector<RaycastHit> PhysicsWorld::RayAll(const RayQuery& q) {
  Sync();
  AllRays cb;
  if (!ValidRay(q, cb.from, cb.to, cb.length)) return {};
  cb.f = QueryFilter{q.layerMask, q.triggers, q.ignoreBody};
  _world->rayTest(cb.from, cb.to, cb);
  return std::move(cb.hits);
}

std::vector<Collider*> PhysicsWorld::Overlap(Vector3 center, float radius, LayerMask mask,
                                             QueryTriggers triggers) {
  Sync();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
    Log::Warning(
        "Physics sphere overlap with a non-finite centre or a negative radius finds nothing");
    return {};
  }
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  SphereContacts cb;
  cb.f = QueryFilter{mask, triggers, nullptr};
  cb.probe = &probe;
  _world->contactTest(&probe, cb);
  return std::move(cb.out);
}

}  // namespace eng::detail
