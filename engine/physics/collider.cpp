/*
 * Holds the settings of the primitive collider shapes and reports their changes to the physics
 * world. A setter stores an accepted value and calls Changed, which passes the collider to
 * PhysicsWorld; the world later reads the shape's numbers back through DescribeShape. A refused
 * value is logged and leaves both the setting and the simulation as they were. Enabling registers
 * the collider with the world, while disabling or destroying it takes it out.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"

namespace eng {

using detail::PhysicsWorld;

namespace {
bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// NaN fails the comparison, so isfinite is left to rule out positive infinity.
bool NonNegative(float f) {
  return f >= 0 && std::isfinite(f);
}
}  // namespace

Collider::Collider() = default;

// _state is left out and starts null, so a copy is not registered with the world and shares no
// shape with the original.
Collider::Collider(const Collider& o)
    : Behaviour(o),
      _trigger(o._trigger),
      _center(o._center),
      _friction(o._friction),
      _bounciness(o._bounciness) {}

// The world lists colliders by raw pointer, so one that is still registered has to leave before
// its memory goes.
Collider::~Collider() {
  if (_state && _state->registered) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::OnEnable() {
  PhysicsWorld::Get().AddCollider(this);
}
void Collider::OnDisable() {
  PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::Changed() {
  PhysicsWorld::Get().ColliderChanged(this);
}

// Only logs; keeping the old value relies on the setter returning before it assigns. Setters can
// write "return Refuse(...)" because both return void.
void Collider::Refuse(const char* what) const {
  std::string name = gameObject() ? gameObject()->name : std::string("?");
  Log::Error(std::string(TypeName()) + " on '" + name + "': " + what +
             "; the setting was not changed");
}

void Collider::SetIsTrigger(bool on) {
  if (on == _trigger) return;
  _trigger = on;
  Changed();
}

void Collider::SetCenter(Vector3 local) {
  if (!Finite(local)) return Refuse("center must be finite");
  _center = local;
  Changed();
}

void Collider::SetFriction(float f) {
  if (!NonNegative(f)) return Refuse("friction must be 0 or more");
  _friction = f;
  Changed();
}

void Collider::SetBounciness(float b) {
  // Written as a negated range so that NaN is refused too; testing b < 0 || b > 1 would let it
  // through.
  if (!(b >= 0 && b <= 1)) return Refuse("bounciness must be within 0..1");
  _bounciness = b;
  Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (_state && _state->registered) return _state->owner;
  // Not in the simulation yet: the body it would join.
  if (!gameObject()) return nullptr;
  // The search starts at the collider's own object and ends at the nearest Rigidbody, even a
  // disabled one. With a disabled body on the parent and an enabled one on the grandparent, the
  // result is null.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb->enabled() ? rb : nullptr;
  return nullptr;
}

void BoxCollider::SetSize(Vector3 size) {
  if (!Finite(size) || size.x < 0 || size.y < 0 || size.z < 0)
    return Refuse("size must be finite and not negative");
  _size = size;
  Changed();
}

void BoxCollider::DescribeShape(detail::ShapeDesc& out) const {
  out.kind = detail::ShapeDesc::Kind::Box;
  out.center = center();
  out.size = _size;
}

void SphereCollider::SetRadius(float r) {
  if (!NonNegative(r)) return Refuse("radius must be 0 or more");
  _radius = r;
  Changed();
}

void SphereCollider::DescribeShape(detail::ShapeDesc& out) const {
  out.kind = detail::ShapeDesc::Kind::Sphere;
  out.center = center();
  out.radius = _radius;
}

void CapsuleCollider::SetRadius(float r) {
  if (!NonNegative(r)) return Refuse("radius must be 0 or more");
  _radius = r;
  Changed();
}

void CapsuleCollider::SetHeight(float h) {
  if (!NonNegative(h)) return Refuse("height must be 0 or more");
  _height = h;
  Changed();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) return Refuse("direction must be 0 (X), 1 (Y) or 2 (Z)");
  _direction = axis;
  Changed();
}

void CapsuleCollider::DescribeShape(detail::ShapeDesc& out) const {
  out.kind = detail::ShapeDesc::Kind::Capsule;
  out.center = center();
  out.radius = _radius;
  out.height = _height;
  out.direction = _direction;
}

}  // namespace eng
