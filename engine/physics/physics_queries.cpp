// Ray casts and sphere overlaps, filtered by layer mask, triggers and an ignored body.
//
// Rays against boxes, spheres and capsules are solved exactly here: Bullet's convex ray
// casts lose precision on large boxes (a road slab), which made wheels miss the ground.
// Meshes and hulls go through Bullet's own per-shape ray test.
//
// clang-format off
// Index of this file:
// [SECTION] filter and ray checks
// [SECTION] exact rays
// [SECTION] ray walks
// [SECTION] sphere contacts
// [SECTION] queries
// clang-format on
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"

namespace eng::detail {

// [SECTION] filter and ray checks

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

// [SECTION] exact rays

// One hit along the ray [from, to] at `fraction`.
struct ShapeHit {
  float fraction;
  btVector3 normal;  // world, facing the ray's origin
  int triangle = -1;
};

// Ray against a box, sphere or capsule centred at the origin of `tr`. Rays starting inside
// miss. Returns false when the shape is of another kind (`handled` false).
bool AnalyticRay(const btCollisionShape* shape, const btTransform& tr, const btVector3& from,
                 const btVector3& to, ShapeHit& out, bool& handled) {
  handled = true;
  btTransform inv = tr.inverse();
  btVector3 o = inv * from;
  btVector3 d = inv.getBasis() * (to - from);  // local, length of the ray
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      float tin = -INFINITY, tout = INFINITY;
      int axis = -1;
      float sign = 0;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
          if (o[i] < -h[i] || o[i] > h[i]) return false;
          continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        float s = -1;
        if (t1 > t2) std::swap(t1, t2), s = 1;
        if (t1 > tin) tin = t1, axis = i, sign = s;
        tout = std::min(tout, t2);
      }
      if (axis < 0 || tin > tout || tin < 0 || tin > 1) return false;
      btVector3 n(0, 0, 0);
      n[axis] = sign;
      out.fraction = tin;
      out.normal = tr.getBasis() * n;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(shape)->getRadius();
      float a = d.dot(d), b = o.dot(d), c = o.dot(o) - r * r;
      if (c <= 0) return false;  // inside
      float disc = b * b - a * c;
      if (disc < 0) return false;
      float t = (-b - std::sqrt(disc)) / a;
      if (t < 0 || t > 1) return false;
      out.fraction = t;
      out.normal = tr.getBasis() * (o + d * t).normalized();
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      int ax = cap->getUpAxis();
      float r = cap->getRadius(), hh = cap->getHalfHeight();
      btVector3 axis(0, 0, 0);
      axis[ax] = 1;
      auto inside = [&](const btVector3& p) {
        float s = std::clamp(p[ax], -hh, hh);
        return (p - axis * s).length2() <= r * r;
      };
      if (inside(o)) return false;
      float best = INFINITY;
      btVector3 bestN;
      // The side: the ray against the infinite cylinder, kept between the caps.
      btVector3 op = o - axis * o[ax], dp = d - axis * d[ax];
      float a = dp.dot(dp), b = op.dot(dp), c = op.dot(op) - r * r;
      if (a > 1e-12f) {
        float disc = b * b - a * c;
        if (disc >= 0) {
          float t = (-b - std::sqrt(disc)) / a;
          float h = o[ax] + d[ax] * t;
          if (t >= 0 && t <= 1 && h >= -hh && h <= hh) best = t, bestN = (op + dp * t).normalized();
        }
      }
      // The caps: spheres at both ends.
      for (float end : {-hh, hh}) {
        btVector3 oc = o - axis * end;
        float qa = d.dot(d), qb = oc.dot(d), qc = oc.dot(oc) - r * r;
        float disc = qb * qb - qa * qc;
        if (disc < 0) continue;
        float t = (-qb - std::sqrt(disc)) / qa;
        if (t >= 0 && t <= 1 && t < best) best = t, bestN = (oc + d * t).normalized();
      }
      if (!(best <= 1)) return false;
      out.fraction = best;
      out.normal = tr.getBasis() * bestN;
      return true;
    }
    default:
      handled = false;
      return false;
  }
}

// [SECTION] ray walks

// Bullet's per-shape ray test, reporting into a list (meshes and hulls).
struct ShapeRayAdapter final : btCollisionWorld::RayResultCallback {
  std::vector<ShapeHit>* hits;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorld) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
    ShapeHit h{r.m_hitFraction, n, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    hits->push_back(h);
    return m_closestHitFraction;  // every hit of the shape
  }
};

// Walks the broadphase along the ray and hands every hit, per collider, to `Report`.
class RayWalker : public btBroadphaseRayCallback {
 public:
  RayWalker(const btVector3& from, const btVector3& to, QueryFilter f)
      : _from(from), _to(to), _f(f) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (!_f.Proxy(proxy)) return true;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Test(obj, compound->getChildShape(i),
             obj->getWorldTransform() * compound->getChildTransform(i), i);
    } else {
      Test(obj, shape, obj->getWorldTransform(), -1);
    }
    return true;
  }
  virtual void Report(Collider* c, const ShapeHit& hit) = 0;

 protected:
  void Test(btCollisionObject* obj, const btCollisionShape* shape, const btTransform& tr,
            int child) {
    Collider* c = _f.Resolve(obj, child);
    if (!c) return;
    ShapeHit hit;
    bool handled = false;
    if (AnalyticRay(shape, tr, _from, _to, hit, handled)) Report(c, hit);
    if (handled) return;
    // Kept between calls: a ray along the road meets a mesh at every cast.
    static std::vector<ShapeHit> hits;
    hits.clear();
    ShapeRayAdapter adapter;
    adapter.hits = &hits;
    adapter.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), _from),
                                    btTransform(btQuaternion::getIdentity(), _to), obj, shape, tr,
                                    adapter);
    bool mesh = shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ||
                shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
    for (ShapeHit& h : hits) {
      if (!mesh) h.triangle = -1;
      Report(c, h);
    }
  }
  btVector3 _from, _to;
  QueryFilter _f;
};

void FillHit(RaycastHit& out, const ShapeHit& h, Collider* c, const btVector3& from,
             const btVector3& to, float length) {
  out.point = FromBt(from.lerp(to, h.fraction));
  out.normal = Normalized(FromBt(h.normal));
  out.distance = h.fraction * length;
  out.collider = c;
  out.triangleIndex = h.triangle;
}

class ClosestRay final : public RayWalker {
 public:
  using RayWalker::RayWalker;
  void Report(Collider* c, const ShapeHit& h) override {
    if (best && h.fraction >= bestHit.fraction) return;
    best = c;
    bestHit = h;
  }
  Collider* best = nullptr;
  ShapeHit bestHit{};
};

class AllRays final : public RayWalker {
 public:
  AllRays(const btVector3& from, const btVector3& to, QueryFilter f,
          std::vector<std::pair<Collider*, ShapeHit>>& found)
      : RayWalker(from, to, f), found(found) {
    found.clear();
  }
  void Report(Collider* c, const ShapeHit& h) override {
    // A ray crosses few colliders: a scan beats a hash table built per cast.
    auto it = std::find_if(found.begin(), found.end(), [c](const auto& f) { return f.first == c; });
    if (it == found.end())
      found.emplace_back(c, h);
    else if (h.fraction < it->second.fraction)
      it->second = h;  // one hit per collider: its nearest
  }
  std::vector<std::pair<Collider*, ShapeHit>>& found;
};

// [SECTION] sphere contacts

struct SphereContacts final : btCollisionWorld::ContactResultCallback {
  QueryFilter f;
  const btCollisionObject* probe = nullptr;
  std::vector<Collider*>* out = nullptr;
  bool needsCollision(btBroadphaseProxy* p) const override { return f.Proxy(p); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    bool zeroIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* obj =
        zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = f.Resolve(obj, zeroIsProbe ? i1 : i0);
    // Few colliders touch a sphere: a scan beats a hash set built per query.
    if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

}  // namespace

// [SECTION] queries

bool PhysicsWorld::RayClosest(const RayQuery& q, RaycastHit* hit) {
  Sync();
  btVector3 from, to;
  float length;
  if (!ValidRay(q, from, to, length)) return false;
  ClosestRay ray(from, to, QueryFilter{q.layerMask, q.triggers, q.ignoreBody});
  _world->getBroadphase()->rayTest(from, to, ray);
  if (!ray.best) return false;
  if (hit) FillHit(*hit, ray.bestHit, ray.best, from, to, length);
  return true;
}

namespace {
// The leaves of both broadphase trees touching a box, in the order a ray walk meets them:
// both walks go depth first, second child first, the dynamic set before the fixed one.
struct LeafCollector final : btDbvt::ICollide {
  std::vector<const btDbvtNode*>* leaves;
  void Process(const btDbvtNode* leaf) override { leaves->push_back(leaf); }
};
}  // namespace

void PhysicsWorld::RayEach(std::span<const RayQuery> queries, std::span<RaycastHit> hits) {
  Sync();
  std::vector<RayScratch>& rays = _rayScratch;
  rays.resize(queries.size());
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (size_t i = 0; i < queries.size(); ++i) {
    RayScratch& r = rays[i];
    hits[i] = RaycastHit{};
    r.valid = ValidRay(queries[i], r.from, r.to, r.length);
    if (!r.valid) continue;
    lo.setMin(r.from), lo.setMin(r.to);
    hi.setMax(r.from), hi.setMax(r.to);
  }
  if (!(lo.x() <= hi.x())) return;
  // One walk of the trees for every ray; each ray then takes the leaves its own walk would
  // have reached (a leaf its segment crosses: the leaf's ancestors contain it).
  std::vector<const btDbvtNode*>& leaves = _leafScratch;
  leaves.clear();
  LeafCollector collect;
  collect.leaves = &leaves;
  auto* bp = static_cast<btDbvtBroadphase*>(_world->getBroadphase());
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  for (btDbvt& set : bp->m_sets) set.collideTV(set.m_root, box, collect);
  for (size_t i = 0; i < queries.size(); ++i) {
    const RayScratch& r = rays[i];
    if (!r.valid) continue;
    const RayQuery& q = queries[i];
    ClosestRay ray(r.from, r.to, QueryFilter{q.layerMask, q.triggers, q.ignoreBody});
    for (const btDbvtNode* leaf : leaves) {
      btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
      btScalar tmin = 1;
      if (btRayAabb2(r.from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0,
                     ray.m_lambda_max))
        ray.process(static_cast<const btDbvtProxy*>(leaf->data));
    }
    if (ray.best) FillHit(hits[i], ray.bestHit, ray.best, r.from, r.to, r.length);
  }
}

void PhysicsWorld::RayAll(const RayQuery& q, std::vector<RaycastHit>& out) {
  Sync();
  out.clear();
  btVector3 from, to;
  float length;
  if (!ValidRay(q, from, to, length)) return;
  static std::vector<std::pair<Collider*, ShapeHit>> found;
  AllRays ray(from, to, QueryFilter{q.layerMask, q.triggers, q.ignoreBody}, found);
  _world->getBroadphase()->rayTest(from, to, ray);
  out.resize(found.size());
  for (size_t i = 0; i < out.size(); ++i)
    FillHit(out[i], found[i].second, found[i].first, from, to, length);
}

void PhysicsWorld::Overlap(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers,
                           std::vector<Collider*>& out) {
  Sync();
  out.clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
    Log::Warning(
        "Physics sphere overlap with a non-finite centre or a negative radius finds nothing");
    return;
  }
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  SphereContacts cb;
  cb.f = QueryFilter{mask, triggers, nullptr};
  cb.probe = &probe;
  cb.out = &out;
  _world->contactTest(&probe, cb);
}

}  // namespace eng::detail
