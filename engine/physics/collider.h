// Colliders: the shapes the simulation sees. A collider under a Rigidbody (on the body's
// object or any child down to the next body) moves with that body; any other collider is
// static. Triggers have no contact response and report OnTriggerEnter/Exit instead of
// OnCollisionEnter/Exit.
//
// Contact hooks go to every behaviour (enabled or not) on the active objects involved: the
// collider's object and, if different, its body's object. They run in the physics step,
// after the simulation, in a stable order. A pair needs at least one Rigidbody; solid pairs
// need a dynamic one. Solid colliders of one body collide as the layer of the body's object.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class Rigidbody;
namespace detail {
struct ColliderState;
struct ShapeDesc;
class PhysicsWorld;
}  // namespace detail

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return _trigger; }
  void SetIsTrigger(bool on);
  /// Offset of the shape in the object's local space (primitive shapes).
  Vector3 center() const { return _center; }
  void SetCenter(Vector3 local);
  /// Friction and bounciness of the surface; a contact uses the product of both sides.
  float friction() const { return _friction; }
  void SetFriction(float f);  // >= 0
  float bounciness() const { return _bounciness; }
  void SetBounciness(float b);  // 0..1
  /// The body that moves this collider, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  Collider(const Collider& o);  // settings only
  /// Settings changed: the shape is rebuilt in the next sync.
  void Changed();
  /// Logs a refused setting: "BoxCollider on 'Crate': size must be ... (got ...)".
  void Refuse(const char* what) const;
  virtual void DescribeShape(detail::ShapeDesc& out) const = 0;

 private:
  friend class detail::PhysicsWorld;
  bool _trigger = false;
  Vector3 _center{0, 0, 0};
  float _friction = 0.6f;
  float _bounciness = 0;
  std::unique_ptr<detail::ColliderState> _state;
};

class BoxCollider final : public Collider {
  ENG_COMPONENT(BoxCollider)
 public:
  BoxCollider() = default;
  Vector3 size() const { return _size; }
  void SetSize(Vector3 size);  // each side >= 0, in local units

 protected:
  void DescribeShape(detail::ShapeDesc& out) const override;

 private:
  Vector3 _size{1, 1, 1};
};

class SphereCollider final : public Collider {
  ENG_COMPONENT(SphereCollider)
 public:
  SphereCollider() = default;
  float radius() const { return _radius; }
  void SetRadius(float r);  // >= 0; scaled by the largest axis of the object's scale

 protected:
  void DescribeShape(detail::ShapeDesc& out) const override;

 private:
  float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
  ENG_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider() = default;
  float radius() const { return _radius; }
  void SetRadius(float r);  // >= 0
  /// End to end, caps included; never less than twice the radius.
  float height() const { return _height; }
  void SetHeight(float h);  // >= 0
  /// Axis of the capsule: 0 X, 1 Y, 2 Z.
  int direction() const { return _direction; }
  void SetDirection(int axis);

 protected:
  void DescribeShape(detail::ShapeDesc& out) const override;

 private:
  float _radius = 0.5f;
  float _height = 2;
  int _direction = 1;
};

}  // namespace eng
