// The Physics namespace: settings, layers, queries, listeners.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"

namespace eng {

using detail::PhysicsWorld;

// A result that hit nothing has a null collider, so both accessors pass that null on instead of
// following it.
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
  return collider ? collider->transform() : nullptr;
}

namespace Physics {

namespace {
// Guards each index into the 32-entry layer tables and each shift by a layer number, since
// shifting a 32-bit mask by 32 or more is undefined.
bool ValidLayer(int layer) {
  return layer >= 0 && layer < kLayerCount;
}
}  // namespace

void Install() {
  PhysicsWorld::Get();
}

Vector3 gravity() {
  return PhysicsWorld::Get().gravity;
}

void SetGravity(Vector3 g) {
  // Checked before anything is written, so a refused value leaves the stored gravity, Bullet's
  // world and the bodies in agreement.
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    Log::Error("Physics::SetGravity: gravity must be finite; kept the old value");
    return;
  }
  PhysicsWorld& w = PhysicsWorld::Get();
  // The stored copy answers gravity(), while Bullet's own copy on the next line serves bodies
  // added later. Both must change together.
  w.gravity = g;
  w.bullet()->setGravity(detail::ToBt(g));
  // Bullet copies the world's gravity into each body when it is added.
  auto& objs = w.bullet()->getCollisionObjectArray();
  for (int i = 0; i < objs.size(); ++i)
    if (btRigidBody* b = btRigidBody::upcast(objs[i]))
      if (!(b->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
        b->setGravity(detail::ToBt(g));
        // Bullet does not integrate sleeping bodies, so without waking them a resting body would
        // hang in place under the new gravity.
        b->activate(true);
      }
}

const std::string& LayerToName(int layer) {
  // The function returns a reference, so the fallback has to outlive the call. A local string
  // would dangle.
  static const std::string none;
  return ValidLayer(layer) ? PhysicsWorld::Get().layerNames[layer] : none;
}

int NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so an empty search would otherwise match the first
  // unnamed layer.
  if (name.empty()) return -1;
  auto& names = PhysicsWorld::Get().layerNames;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

bool SetLayerName(int layer, std::string name) {
  if (layer < 1 || layer >= kLayerCount) {
    Log::Error("Physics::SetLayerName: layer " + std::to_string(layer) +
               " cannot be named; use 1..31 (0 is \"Default\")");
    return false;
  }
  if (name.empty()) {
    Log::Error("Physics::SetLayerName: layer " + std::to_string(layer) + " needs a non-empty name");
    return false;
  }
  int existing = NameToLayer(name);
  // Finding the name on the same layer is no conflict, so giving a layer its current name again
  // succeeds.
  if (existing >= 0 && existing != layer) {
    Log::Error("Physics::SetLayerName: \"" + name + "\" already names layer " +
               std::to_string(existing));
    return false;
  }
  PhysicsWorld::Get().layerNames[layer] = std::move(name);
  return true;
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Warning("Physics::GetMask: no layer is named \"" + std::string(n) + "\"");
      continue;
    }
    // Names on layers 3 and 5 give 8 | 32 = 40. The unsigned 1u keeps the shift valid for layer
    // 31, the top bit.
    mask |= 1u << layer;
  }
  return mask;
}

// The matrix holds one mask per layer and stays symmetric: ignoring 2 and 5 clears bit 5 in row 2
// and bit 2 in row 5. With a equal to b, both writes hit the same bit.
void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("Physics::IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) +
               ", " + std::to_string(b) + ")");
    return;
  }
  PhysicsWorld& w = PhysicsWorld::Get();
  LayerMask before = w.collisionMask[a];
  if (ignore) {
    w.collisionMask[a] &= ~(1u << b);
    w.collisionMask[b] &= ~(1u << a);
  } else {
    w.collisionMask[a] |= 1u << b;
    w.collisionMask[b] |= 1u << a;
  }
  // Because the rows mirror each other, a change always shows in row a. Comparing it avoids
  // refreshing the filters when the call repeats the current setting.
  if (w.collisionMask[a] != before) w.RefreshFilters();
}

bool GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // One row is enough thanks to the symmetry. With 2 and 5 ignored, bit 5 of row 2 is 0, so the
  // answer is true. Invalid layers count as not ignored.
  return !((PhysicsWorld::Get().collisionMask[a] >> b) & 1u);
}

LayerMask CollisionMask(int layer) {
  return ValidLayer(layer) ? PhysicsWorld::Get().collisionMask[layer] : 0;
}

namespace {
// ignoreBody keeps its null default, so the short query forms never skip a body. Callers that need
// that must fill a RayQuery themselves.
RayQuery MakeRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                 QueryTriggers triggers) {
  RayQuery q;
  q.origin = origin;
  q.direction = direction;
  q.maxDistance = maxDistance;
  q.layerMask = layerMask;
  q.triggers = triggers;
  return q;
}
}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
             LayerMask layerMask, QueryTriggers triggers) {
  return PhysicsWorld::Get().RayClosest(
      MakeRay(origin, direction, maxDistance, layerMask, triggers), hit);
}

// On a miss the hit is left untouched, so read it only after a true result. Pass null when only
// the yes or no matters.
bool Raycast(const RayQuery& query, RaycastHit* hit) {
  return PhysicsWorld::Get().RayClosest(query, hit);
}

// Entries of hits are reset by query index before any ray is cast, so a span shorter than queries
// would be written past its end.
void RaycastEach(std::span<const RayQuery> queries, std::span<RaycastHit> hits) {
  PhysicsWorld::Get().RayEach(queries, hits);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   LayerMask layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  PhysicsWorld::Get().RayAll(MakeRay(origin, direction, maxDistance, layerMask, triggers), hits);
  return hits;
}

std::vector<RaycastHit> RaycastAll(const RayQuery& query) {
  std::vector<RaycastHit> hits;
  PhysicsWorld::Get().RayAll(query, hits);
  return hits;
}

void RaycastAll(const RayQuery& query, std::vector<RaycastHit>& hits) {
  PhysicsWorld::Get().RayAll(query, hits);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask layerMask,
                                     QueryTriggers triggers) {
  std::vector<Collider*> found;
  PhysicsWorld::Get().Overlap(center, radius, layerMask, triggers, found);
  return found;
}

void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& found, LayerMask layerMask,
                   QueryTriggers triggers) {
  PhysicsWorld::Get().Overlap(center, radius, layerMask, triggers, found);
}

void SyncTransforms() {
  PhysicsWorld::Get().Sync();
}
long StepCount() {
  return PhysicsWorld::Get().steps;
}

void AddStepListener(StepListener* listener) {
  auto& v = PhysicsWorld::Get().listeners;
  // Null and already added listeners are ignored, so adding one twice neither runs it twice per
  // step nor changes its place in the order.
  if (listener && std::find(v.begin(), v.end(), listener) == v.end()) v.push_back(listener);
}

void RemoveStepListener(StepListener* listener) {
  // Removing a listener that was never added does nothing.
  std::erase(PhysicsWorld::Get().listeners, listener);
}

void ResetSettings() {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.ResetSettings();
  // Sends the restored value through the setter so that Bullet's world and the bodies already in
  // it receive it too.
  SetGravity(w.gravity);
}

}  // namespace Physics
}  // namespace eng
