/*
 * Places hit effects for collisions and for the car's trigger meeting the road. Both callbacks
 * work out a position and a rotation and pass them to SpawnHit, which uses the pool when there is
 * one and otherwise makes a timed copy.
 */
#include "game/car/car_collider.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/pool/spawn_pool.h"
#include "game/framework/pool_utils.h"
#include "game/framework/tags.h"
#include "game/level/explosion.h"

namespace game {

namespace {
std::string Text(eng::Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}
}  // namespace

eng::Transform* CarCollider::SpawnHit(eng::Vector3 position, eng::Quaternion rotation) {
  const eng::GameObject* templ = HitTemplate.Get();
  if (!templ) return nullptr;
  // A copy per hit would pile up over a long play: pooled, and returned when it ends.
  if (!eng::pool::PoolManager::TryGet(Tamsel::PoolUtils::POOL_KEY))
    return Tamsel::PoolUtils::SpawnInstantiate(templ->transform(), position, rotation, HitSeconds);
  eng::Transform* hit = Tamsel::PoolUtils::Spawn(templ->transform(), position, rotation);
  // An effect with an Explosion has its own return timer, so one is set only for the others.
  if (hit && !hit->gameObject()->GetComponent<Explosion>())
    Tamsel::PoolUtils::Despawn(hit, HitSeconds);
  return hit;
}

void CarCollider::OnCollisionEnter(const eng::Collision& collision) {
  if (collision.contactCount() == 0) return;
  const eng::ContactPoint& contact = collision.GetContact(0);
  // Turns the effect's up axis onto the normal: on flat ground the normal is (0, 1, 0) and the
  // rotation is none.
  SpawnHit(contact.point, eng::FromToRotation(eng::vec3::up, contact.normal));
}

void CarCollider::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag(Tags::Road)) return;
  eng::RaycastHit hit;
  // A trigger callback brings no contact point, so a ray along this object's forward axis looks
  // for one; without a hit there is no effect.
  if (!eng::Physics::Raycast(transform()->position(), transform()->forward(), &hit)) return;
  eng::Log::Info(ContactLogPrefix + Text(hit.point));
  SpawnHit(hit.point, eng::Identity());
}

}  // namespace game
