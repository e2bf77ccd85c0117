// What contact hooks and queries report. Pointers are valid during the hook or until the
// end of the frame for query results; keep a Handle to hold on to anything longer.
#pragma once

#include <vector>

#include "engine/core/assert.h"
#include "engine/math/math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point of contact between two colliders, seen from the collider receiving the hook.
struct ContactPoint {
  Vector3 point{0, 0, 0};   // world position, midway between the two surfaces
  Vector3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;     // negative when the surfaces overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A collision as one side sees it (OnCollisionEnter / OnCollisionExit).
struct Collision {
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // the body moving the other collider, or null (static)
  GameObject* gameObject = nullptr;    // the other body's object, else the other collider's
  Transform* transform = nullptr;      // transform of `gameObject`
  Vector3 relativeVelocity{0, 0, 0};   // this side's velocity minus the other's, before the step
  Vector3 impulse{0, 0, 0};            // total impulse the contact put on this side in the step
  std::vector<ContactPoint> contacts;  // empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  /// The i-th contact; call only with 0 <= i < contactCount().
  const ContactPoint& GetContact(int i) const {
    ENG_ASSERT(i >= 0 && i < contactCount(), "Collision::GetContact: index out of range");
    return contacts[static_cast<size_t>(i)];
  }
};

/// One ray hit.
struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // surface normal at the hit, facing the ray's origin side
  float distance = 0;       // from the ray's origin, in world units
  Collider* collider = nullptr;
  int triangleIndex = -1;  // the triangle hit on a triangle mesh, else -1

  Rigidbody* rigidbody() const;  // the body moving the collider, or null
  Transform* transform() const;  // the collider's transform
};

}  // namespace eng
