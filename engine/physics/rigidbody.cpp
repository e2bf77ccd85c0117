// Rigidbody (rigidbody.h): settings, velocities and pose, forces, inertia and sleep.
//
// clang-format off
// Index of this file:
// [SECTION] lifecycle
// [SECTION] settings
// [SECTION] velocities and pose
// [SECTION] forces
// [SECTION] inertia and sleep
// clang-format on
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/physics/detail/physics_world.h"

namespace eng {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

// [SECTION] lifecycle

namespace {
// One NaN or infinite component rejects the whole vector. The setters test this before storing or
// passing on a value, because a non-finite number spreads through all later arithmetic.
bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Tests only that the parts are finite, not that the length is 1; MoveRotation normalises the
// value itself.
bool Finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Velocities and _state are left out on purpose: they take their initialisers from the header, so
// the copy has no body of its own yet. A new setting must be added to this list, or copies
// silently fall back to its default.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      _mass(o._mass),
      _drag(o._drag),
      _angularDrag(o._angularDrag),
      _useGravity(o._useGravity),
      _kinematic(o._kinematic),
      _continuous(o._continuous),
      _interpolation(o._interpolation),
      _comSet(o._comSet),
      _com(o._com) {}

Rigidbody::~Rigidbody() {
  // _state is null-checked because it starts empty, and a body that is already unregistered is not
  // removed a second time.
  if (_state && _state->registered) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Get().AddBody(this);
}
void Rigidbody::OnDisable() {
  PhysicsWorld::Get().RemoveBody(this);
}

// Callers store the new value first. Mass, gravity, kinematic and continuous collision return
// early on an unchanged value, which avoids a needless rebuild; the drag and centre of mass
// setters call this on every accepted value.
void Rigidbody::Changed() {
  PhysicsWorld::Get().BodyChanged(this);
}

// [SECTION] settings

static void RefuseBody(const Rigidbody* b, const std::string& what) {
  std::string name = b->gameObject() ? b->gameObject()->name : std::string("?");
  Log::Error("Rigidbody on '" + name + "': " + what);
}

void Rigidbody::SetMass(float kg) {
  // Written as !(kg > 0) rather than kg <= 0 so that NaN is refused too: NaN > 0 is false, and the
  // negation makes it true. Infinity passes that half and is caught by isfinite. ApplyForce
  // divides by _mass, so it must stay above 0.
  if (!(kg > 0) || !std::isfinite(kg)) {
    RefuseBody(this, "mass must be a finite number above 0 (got " + std::to_string(kg) +
                         "); kept " + std::to_string(_mass));
    return;
  }
  if (kg == _mass) return;
  _mass = kg;
  Changed();
}

void Rigidbody::SetDrag(float d) {
  // Same NaN-proof form as in SetMass, but 0 is accepted and means no damping.
  if (!(d >= 0) || !std::isfinite(d)) {
    RefuseBody(this, "drag must be 0 or more (got " + std::to_string(d) + ")");
    return;
  }
  _drag = d;
  Changed();
}

void Rigidbody::SetAngularDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    RefuseBody(this, "angular drag must be 0 or more (got " + std::to_string(d) + ")");
    return;
  }
  _angularDrag = d;
  Changed();
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == _useGravity) return;
  _useGravity = on;
  Changed();
}

void Rigidbody::SetIsKinematic(bool on) {
  if (on == _kinematic) return;
  _kinematic = on;
  Changed();
}

// Does not call Changed(), since the mode affects how the transform is shown and not how the body
// is simulated.
void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
  _interpolation = mode;
}

void Rigidbody::SetContinuousCollision(bool on) {
  if (on == _continuous) return;
  _continuous = on;
  Changed();
}

// Takes the first source that applies: the value set by code, then the offset held with the live
// body, then zero when there is no body to ask.
Vector3 Rigidbody::centerOfMass() const {
  if (_comSet) return _com;
  if (_state && _state->body) {
    Vector3 s = transform()->lossyScale();
    Vector3 c = _state->comRel;
    // comRel includes the object's scale, so dividing by it gives local units: an offset of 1 on
    // an axis scaled by 2 returns 0.5. An axis scaled to 0 returns 0 instead of dividing by zero.
    return Vector3(s.x != 0 ? c.x / s.x : 0, s.y != 0 ? c.y / s.y : 0, s.z != 0 ? c.z / s.z : 0);
  }
  return Vector3(0);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  if (!Finite(local)) {
    RefuseBody(this, "centre of mass must be finite");
    return;
  }
  _comSet = true;
  _com = local;
  Changed();
}

// _com keeps its old value, but nothing here reads it while _comSet is false.
void Rigidbody::ResetCenterOfMass() {
  _comSet = false;
  Changed();
}

// [SECTION] velocities and pose

Vector3 Rigidbody::worldCenterOfMass() const {
  // Bullet places a rigid body's origin at its centre of mass, so no offset is needed here, unlike
  // in position().
  if (_state && _state->body) return FromBt(_state->body->getWorldTransform().getOrigin());
  return transform()->TransformPoint(centerOfMass());
}

// While a body exists, Bullet holds the true velocity and _velocity is not kept up to date, so
// read it through this getter rather than from the field.
Vector3 Rigidbody::velocity() const {
  if (_state && _state->body) return FromBt(_state->body->getLinearVelocity());
  return _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!Finite(v)) {
    RefuseBody(this, "velocity must be finite; kept the old one");
    return;
  }
  if (_state && _state->body) {
    // A kinematic body in the simulation ignores the call without a log line.
    if (_kinematic) return;
    _state->body->setLinearVelocity(ToBt(v));
    // Marks the velocity as set by code, which is what lets it survive a teleport made before the
    // next step.
    _state->velocityWritten = true;
    PhysicsWorld::Get().WakeBody(*_state);
  } else {
    _velocity = v;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (_state && _state->body) return FromBt(_state->body->getAngularVelocity());
  return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!Finite(w)) {
    RefuseBody(this, "angular velocity must be finite; kept the old one");
    return;
  }
  if (_state && _state->body) {
    if (_kinematic) return;
    _state->body->setAngularVelocity(ToBt(w));
    _state->velocityWritten = true;
    PhysicsWorld::Get().WakeBody(*_state);
  } else {
    _angularVelocity = w;
  }
}

Vector3 Rigidbody::position() const {
  if (!_state || !_state->body) return transform()->position();
  const btTransform& tr = _state->body->getWorldTransform();
  // Steps back from the centre of mass to the transform's origin by the rotated offset. With the
  // centre at (5,0,0) and comRel (1,0,0), an unrotated body gives (4,0,0) and one turned 180
  // degrees about y gives (6,0,0).
  return FromBt(tr.getOrigin()) - FromBt(tr.getRotation()) * _state->comRel;
}

Quaternion Rigidbody::rotation() const {
  if (!_state || !_state->body) return transform()->rotation();
  // The quaternion is derived from Bullet's rotation matrix, so rounding can leave its length
  // slightly off 1.
  return Normalize(FromBt(_state->body->getWorldTransform().getRotation()));
}

void Rigidbody::SetPosition(Vector3 p) {
  if (!Finite(p)) {
    RefuseBody(this, "position must be finite");
    return;
  }
  // Goes through the transform instead of writing to the body, so this behaves the same as any
  // other move made by code.
  transform()->SetPosition(p);
}

void Rigidbody::SetRotation(Quaternion q) {
  if (!Finite(q)) {
    RefuseBody(this, "rotation must be finite");
    return;
  }
  transform()->SetRotation(q);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (!_kinematic || !_state || !_state->body) return SetPosition(p);
  if (!Finite(p)) return RefuseBody(this, "position must be finite");
  // hasTarget covers position and rotation together, so the first call fills in the half it was
  // not given from the current pose. Without this, moving only the position would also apply
  // whatever targetRot held before. If MoveRotation came first, its target is kept.
  if (!_state->hasTarget) _state->targetRot = rotation();
  _state->targetPos = p;
  _state->hasTarget = true;
  SceneChanges::Bump();
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!_kinematic || !_state || !_state->body) return SetRotation(q);
  if (!Finite(q)) return RefuseBody(this, "rotation must be finite");
  if (!_state->hasTarget) _state->targetPos = position();
  _state->targetRot = Normalize(q);
  _state->hasTarget = true;
  SceneChanges::Bump();
}

// [SECTION] forces

void Rigidbody::ApplyForce(Vector3 f, const Vector3* point, ForceMode mode) {
  if (!Finite(f) || (point && !Finite(*point))) {
    RefuseBody(this, "force and point must be finite");
    return;
  }
  if (_kinematic) return;
  if (!_state || !_state->body) {
    // Out of the simulation only instant changes can be kept.
    if (mode == ForceMode::VelocityChange) _velocity += f;
    // An impulse of 10 on a mass of 2 adds 5 to the stored velocity. The point is not used on this
    // path, so no spin is stored.
    if (mode == ForceMode::Impulse) _velocity += f / _mass;
    return;
  }
  btRigidBody& b = *_state->body;
  btVector3 v = ToBt(f);
  // Bullet expects the point as an offset from the centre of mass in world axes, not as a world
  // position.
  btVector3 rel = point ? ToBt(*point) - b.getWorldTransform().getOrigin() : btVector3(0, 0, 0);
  switch (mode) {
    case ForceMode::Acceleration:
      // Scaling by mass cancels Bullet's later division by it: an acceleration of 3 on a mass of 2
      // becomes a force of 6, then falls through to be applied as one.
      v *= _mass;
      [[fallthrough]];
    case ForceMode::Force:
      if (point)
        b.applyForce(v, rel);
      else
        b.applyCentralForce(v);
      break;
    case ForceMode::VelocityChange:
      v *= _mass;
      [[fallthrough]];
    case ForceMode::Impulse:
      if (point)
        b.applyImpulse(v, rel);
      else
        b.applyCentralImpulse(v);
      // Set only for the instant modes: a force is just accumulated until the step and has not
      // changed the velocity yet.
      _state->velocityWritten = true;
      break;
  }
  // Bullet does not wake a sleeping body when a force is applied, so without this the push could
  // have no effect.
  PhysicsWorld::Get().WakeBody(*_state);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  ApplyForce(force, nullptr, mode);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  // Uses the simulated rotation, because the transform may be showing an interpolated one.
  ApplyForce(rotation() * force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  ApplyForce(force, &worldPoint, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!Finite(torque)) return RefuseBody(this, "torque must be finite");
  if (_kinematic || !_state || !_state->body) return;
  btRigidBody& b = *_state->body;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse tensor gives the world inertia, which turns angular acceleration
      // into torque: with an inertia of 4 about an axis, asking for 2 gives a torque of 8.
      b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      _state->velocityWritten = true;
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + t);
      _state->velocityWritten = true;
      break;
  }
  PhysicsWorld::Get().WakeBody(*_state);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (!_state || !_state->body) return _velocity;
  const btRigidBody& b = *_state->body;
  // Bullet adds the cross product of angular velocity and offset to the linear velocity. A body
  // spinning at (0,2,0) without moving gives (0,0,-2) at offset (1,0,0).
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

// [SECTION] inertia and sleep

float Rigidbody::InverseMass() const {
  return (_state && _state->body && !_kinematic) ? _state->body->getInvMass() : 0.0f;
}

Matrix3x3 Rigidbody::InverseInertiaWorld() const {
  Matrix3x3 m(0.0f);
  // A zero inverse acts as infinite inertia, so code that multiplies by it gets no rotation from
  // any torque.
  if (!_state || !_state->body || _kinematic) return m;
  const btMatrix3x3& bt = _state->body->getInvInertiaTensorWorld();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[c][r] = bt[r][c];  // glm is column-major
  return m;
}

bool Rigidbody::IsSleeping() const {
  return _state && _state->body && _state->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (_state) PhysicsWorld::Get().WakeBody(*_state);
}

// Velocities are cleared before the state changes so that the body does not resume its old motion
// when woken. Kinematic bodies are left as they are.
void Rigidbody::Sleep() {
  if (!_state || !_state->body || _kinematic) return;
  _state->body->setLinearVelocity(btVector3(0, 0, 0));
  _state->body->setAngularVelocity(btVector3(0, 0, 0));
  _state->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace eng
