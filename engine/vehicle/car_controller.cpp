// The car's physics step: wheel rays, springs, then tyre friction.
//
// clang-format off
// Index of this file:
// [SECTION] component
// [SECTION] step
// [SECTION] wheel pictures
// clang-format on
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_wheel.h"

namespace eng {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kMaxSuspensionAccel = 100;  // per wheel, of its share of the mass: no launches
constexpr int kFrictionIterations = 10;

// NaN and both infinities become 0, not the nearest limit: with limits -1 and 1 a throttle of 3
// gives 1, an infinite one gives 0.
float Clean(float v, float lo, float hi) {
  return std::isfinite(v) ? Clamp(v, lo, hi) : 0.0f;
}
}  // namespace

// [SECTION] component

bool CarWheel::GetGroundHit(WheelHit& hit) const {
  // In the air `hit` keeps what the caller had in it, so the return value has to be checked first.
  if (!_rt.grounded) return false;
  hit = _rt.hit;
  return true;
}

void CarWheel::OnEnable() {
  if (auto* car = GetComponentInParent<CarController>()) car->WheelsChanged();
}

// The contact is cleared here because a disabled wheel drops out of Wheels(), and no later step
// would refresh it.
void CarWheel::OnDisable() {
  _rt.grounded = false;
  if (auto* car = GetComponentInParent<CarController>()) car->WheelsChanged();
}

eng::Rigidbody* CarController::Rigidbody() const {
  return GetComponent<eng::Rigidbody>();
}

// Gathers the wheels again only after WheelsChanged or OnEnable has marked the list stale; `_rt`
// is mutable so that this const method can do so. Callers get a reference to the cached list, not
// a copy.
const std::vector<CarWheel*>& CarController::Wheels() const {
  if (_rt.wheelsDirty) {
    _rt.wheelsDirty = false;
    _rt.wheels.clear();
    // The owner test leaves out wheels that belong to another controller further down the
    // hierarchy.
    for (CarWheel* w : GetComponentsInChildren<CarWheel>())
      if (w->isActiveAndEnabled() && w->GetComponentInParent<CarController>() == this)
        _rt.wheels.push_back(w);
  }
  return _rt.wheels;
}

int CarController::GroundedWheelCount() const {
  int n = 0;
  for (CarWheel* w : Wheels()) n += w->IsGrounded();
  return n;
}

float CarController::Speed() const {
  eng::Rigidbody* rb = Rigidbody();
  return rb ? Magnitude(rb->velocity()) : 0.0f;
}

// Sideways sliding does not count here, unlike in Speed(). Without a body the result is 0.
float CarController::ForwardSpeed() const {
  eng::Rigidbody* rb = Rigidbody();
  return rb ? Dot(rb->velocity(), rb->rotation() * vec3::forward) : 0.0f;
}

void CarController::OnEnable() {
  _rt.wheelsDirty = true;
  Physics::AddStepListener(this);
}

void CarController::OnDisable() {
  Physics::RemoveStepListener(this);
}

// [SECTION] step

namespace {

// The car's velocity as the friction solve sees it: changed locally, written back once.
struct BodyVelocity {
  // Arms passed as `r` are measured from `com`, in world axes.
  Vector3 v, w, com;
  float invMass;
  Matrix3x3 invInertia;
  Vector3 At(Vector3 r) const { return v + Cross(w, r); }
  // Takes effect at once: the next At() already includes it, which is what lets the wheels react
  // to each other within one step.
  void Push(Vector3 impulse, Vector3 r) {
    v += impulse * invMass;
    w += invInertia * Cross(r, impulse);
  }
  // The speed along `dir` that a unit impulse along `dir` causes at `r`. Dividing an unwanted
  // speed by it gives the impulse that cancels it. `dir` must have length 1.
  float InvEffectiveMass(Vector3 dir, Vector3 r) const {
    Vector3 rn = Cross(r, dir);
    return invMass + Dot(rn, invInertia * rn);
  }
};

// The friction data of one grounded wheel. `lat` and `lon` are totals over all passes, so the
// limits hold for the whole step and not for a single pass.
struct Contact {
  CarWheel* wheel;
  Vector3 forward, side;  // along the road surface
  Vector3 arm;            // from the centre of mass, roll influence applied
  Vector3 groundVelocity;
  float drive;   // impulse along `forward`
  float latMax;  // friction limits, impulses
  float longMax;
  float brakeMax;  // brake and rolling resistance, impulse
  float lat = 0;   // accumulated impulses
  float lon = 0;
};

}  // namespace

// The order matters: rays find the ground, springs turn compression into load, and that load
// limits the tyres. Drive goes in before grip and brakes are solved, and the body gets its new
// velocities after the last correction.
void CarController::OnPhysicsStep(float dt) {
  eng::Rigidbody* rb = Rigidbody();
  if (!rb || !rb->isActiveAndEnabled()) {
    // Logged once per component; a body that is present but disabled is passed over silently.
    if (!rb && !_rt.warnedNoBody) {
      _rt.warnedNoBody = true;
      Log::Error("CarController on '" + gameObject()->name +
                 "' needs a Rigidbody on the same object; the car will not drive");
    }
    return;
  }
  const std::vector<CarWheel*>& wheels = Wheels();
  const float throttle = Clean(Throttle, -1, 1);
  const float brake = Clean(Brake, 0, 1);
  const float handbrake = Clean(Handbrake, 0, 1);
  const float maxSteer =
      std::isfinite(MaxSteerAngle) ? std::min(std::abs(MaxSteerAngle), 89.0f) : 0;
  const float steer = std::isfinite(Steer) ? Steer : 0;
  // A Steer of 2 with 32 degrees asks for 64 and gets 32. Dropping the sign of MaxSteerAngle above
  // keeps the lower bound below the upper one.
  const float steerAngle = Clamp(maxSteer * steer, -maxSteer, maxSteer);
  _rt.steerAngle = steerAngle;

  // A parked car sleeps; any change of input wakes it.
  bool changed = throttle != _rt.lastThrottle || brake != _rt.lastBrake ||
                 handbrake != _rt.lastHandbrake || steer != _rt.lastSteer;
  // The cleaned values are kept, since a raw NaN differs from itself and would count as a change
  // in every step.
  _rt.lastThrottle = throttle;
  _rt.lastBrake = brake;
  _rt.lastHandbrake = handbrake;
  _rt.lastSteer = steer;
  if (rb->IsSleeping() && (changed || throttle != 0)) rb->WakeUp();

  const Vector3 pos = rb->position();
  const Quaternion rot = rb->rotation();
  const Vector3 up = rot * vec3::up;
  const Vector3 fwd = rot * vec3::forward;
  const Vector3 scale = transform()->lossyScale();
  Transform* root = transform();

  RayQuery ray;
  ray.direction = -up;
  ray.layerMask =
      Physics::CollisionMask(std::clamp(gameObject()->layer(), 0, Physics::kLayerCount - 1));
  ray.triggers = QueryTriggers::Ignore;
  // A mount can lie inside the car's own box, so the ray must not see this body.
  ray.ignoreBody = rb;
  std::vector<RayQuery>& rays = _rt.rays;
  rays.clear();
  for (CarWheel* w : wheels) {
    // The mount goes into the root's local space and out again through the body's position and
    // rotation, so the ray follows the physics pose even where the transform differs from it. The
    // scale is put back by hand.
    Vector3 mountLocal = root->InverseTransformPoint(w->transform()->position());
    ray.origin = pos + rot * (scale * mountLocal);
    // Reaches from the mount to the bottom of a fully extended wheel: travel 0.3 and radius 0.36
    // give 0.66.
    ray.maxDistance = std::max(0.0f, w->SuspensionTravel) + std::max(0.0f, w->Radius);
    rays.push_back(ray);
  }
  _rt.hits.resize(rays.size());
  // Rays, hits and wheels share one index, so the three lists must keep the same order.
  Physics::RaycastEach(rays, _rt.hits);
  for (size_t i = 0; i < wheels.size(); ++i) {
    CarWheel* w = wheels[i];
    auto& st = w->_rt;
    st.steerAngle = w->Steered ? steerAngle : 0.0f;
    const float travel = std::max(0.0f, w->SuspensionTravel);
    const float radius = std::max(0.0f, w->Radius);
    const RaycastHit& hit = _rt.hits[i];
    st.grounded = rays[i].maxDistance > 0 && hit.collider;
    st.drive = 0;
    if (st.grounded) {
      // A hit at 0.5 with radius 0.36 leaves the spring 0.14 long; a hit nearer than the radius
      // counts as fully compressed.
      st.length = Clamp(hit.distance - radius, 0.0f, travel);
      st.hit = WheelHit{};
      st.hit.point = hit.point;
      st.hit.normal = hit.normal;
      st.hit.collider = hit.collider;
    } else {
      st.length = travel;
      st.hit = WheelHit{};
    }
  }

  const float invMass = rb->InverseMass();
  // A sleeping body still gets fresh contacts and steering angles above; only the forces are
  // skipped. This also guards the divisions by the inverse mass and the wheel count below.
  if (invMass <= 0 || rb->IsSleeping() || wheels.empty()) return;

  BodyVelocity body{rb->velocity(), rb->angularVelocity(), rb->worldCenterOfMass(), invMass,
                    rb->InverseInertiaWorld()};
  const float mass = 1 / invMass;
  const float share = mass / static_cast<float>(wheels.size());

  // Springs and dampers, along the ground's normal at the contact.
  for (CarWheel* w : wheels) {
    auto& st = w->_rt;
    if (!st.grounded) continue;
    const float travel = std::max(0.0f, w->SuspensionTravel);
    const float omega = kTwoPi * std::max(0.0f, w->SuspensionFrequency);
    // Stiffness follows the mass share, so frequency alone sets the feel. For 1200 kg on four
    // wheels at 1.8 Hz the share is 300, omega about 11.31 and k about 38370; damping 0.5 then
    // gives c about 3390.
    const float k = share * omega * omega;
    const float c = 2 * std::max(0.0f, w->SuspensionDamping) * std::sqrt(k * share);
    eng::Rigidbody* ground = st.hit.collider ? st.hit.collider->attachedRigidbody() : nullptr;
    Vector3 groundVel = ground ? ground->GetPointVelocity(st.hit.point) : Vector3(0);
    Vector3 r = st.hit.point - body.com;
    // Positive while the car moves away from the ground, which lowers the force below; sinking
    // raises it.
    float closing = Dot(body.At(r) - groundVel, st.hit.normal);
    // The floor of 0 keeps the spring from pulling the car down. For a share of 300 kg the ceiling
    // is 30000 newtons.
    float force = Clamp(k * (travel - st.length) - c * closing, 0.0f, share * kMaxSuspensionAccel);
    body.Push(st.hit.normal * (force * dt), r);
    if (ground && ground->InverseMass() > 0)
      ground->AddForceAtPosition(-st.hit.normal * (force * dt), st.hit.point, ForceMode::Impulse);
    st.hit.force = force;
  }

  // Drive, faded out towards the top speed in the direction driven.
  const float along = Dot(body.v, fwd);
  float drive = 0;
  // With TopSpeed 31 the fade covers the last 6.2 units/s: full force up to 24.8, half at 27.9,
  // none from 31. In reverse `along` is negative, hence the sum. The 0.1 keeps a top speed of 0
  // from dividing by zero.
  if (throttle > 0)
    drive = EngineForce * throttle * Clamp01((TopSpeed - along) / std::max(0.2f * TopSpeed, 0.1f));
  else if (throttle < 0)
    drive = EngineForce * throttle *
            Clamp01((ReverseTopSpeed + along) / std::max(0.2f * ReverseTopSpeed, 0.1f));
  int steered = 0, unsteered = 0;
  for (CarWheel* w : wheels) (w->Steered ? steered : unsteered)++;
  // With one kind of wheel, that kind takes the whole drive and FrontDrive is ignored.
  const float frontShare = steered == 0 ? 0.0f : unsteered == 0 ? 1.0f : Clamp01(FrontDrive);
  const float boost = std::isfinite(AntiStuckForceFactor) ? AntiStuckForceFactor : 1.0f;
  const bool boostFront = boost > 1 && throttle > 0;
  const bool boostRear = boost > 1 && throttle < 0;

  std::vector<Contact> contacts;
  contacts.reserve(wheels.size());
  for (CarWheel* w : wheels) {
    auto& st = w->_rt;
    if (!st.grounded) continue;
    Contact ct{};
    ct.wheel = w;
    const Vector3 n = st.hit.normal;
    Vector3 heading = w->Steered ? AngleAxis(steerAngle, up) * fwd : fwd;
    ct.forward = Normalized(heading - n * Dot(heading, n));
    if (SqrMagnitude(ct.forward) < 0.5f) continue;  // a wall under the wheel: no tyre
    ct.side = Normalized(Cross(n, ct.forward));
    Vector3 r = st.hit.point - body.com;
    // At RollInfluence 0 the arm loses its height, so forces in the car's plane turn it but do not
    // tip it; at 1 they act at the real contact point.
    ct.arm = r - up * (Dot(r, up) * (1 - Clamp01(RollInfluence)));
    eng::Rigidbody* ground = st.hit.collider ? st.hit.collider->attachedRigidbody() : nullptr;
    ct.groundVelocity = ground ? ground->GetPointVelocity(st.hit.point) : Vector3(0);
    const float factor = (w->Steered ? boostFront : boostRear) ? boost : 1.0f;
    const float load = st.hit.force * dt;
    // The counts include wheels in the air, whose part of the drive is lost, not passed on. The
    // divisor is at least 1, as this wheel is among those counted.
    const float axleShare = w->Steered ? frontShare / steered : (1 - frontShare) / unsteered;
    ct.drive = drive * axleShare * factor * dt;
    const float hand = w->Steered ? 0.0f : handbrake;
    ct.latMax = Grip * w->Grip * load * factor * (1 - Clamp01(HandbrakeSlide) * hand);
    ct.longMax = BrakeGrip * w->Grip * load * factor;
    // Full brake of 30000 over four wheels with a dt of 0.02 allows an impulse of 150 per wheel,
    // before handbrake and rolling resistance are added.
    ct.brakeMax = (BrakeForce * brake / static_cast<float>(wheels.size()) +
                   (unsteered ? HandbrakeForce * hand / unsteered : 0.0f)) *
                      dt +
                  RollingResistance * load;
    st.drive = ct.drive / dt;
    body.Push(ct.forward * ct.drive, ct.arm);
    contacts.push_back(ct);
  }

  // Sideways grip and brakes hold the contact points still, each within its limit; the
  // wheels are solved together so four wheels do not undo each other.
  for (int it = 0; it < kFrictionIterations; ++it) {
    for (Contact& ct : contacts) {
      Vector3 rel = body.At(ct.arm) - ct.groundVelocity;
      // Finds the total that would stop the sliding, limits the total, then pushes just the
      // difference. If 80 is applied, the limit is 100 and 50 more is wanted, 20 is pushed.
      float lat = ct.lat - Dot(rel, ct.side) / body.InvEffectiveMass(ct.side, ct.arm);
      lat = Clamp(lat, -ct.latMax, ct.latMax);
      body.Push(ct.side * (lat - ct.lat), ct.arm);
      ct.lat = lat;
      // Measured again because the sideways push has just changed the velocity here.
      rel = body.At(ct.arm) - ct.groundVelocity;
      float lon = ct.lon - Dot(rel, ct.forward) / body.InvEffectiveMass(ct.forward, ct.arm);
      lon = Clamp(lon, -ct.brakeMax, ct.brakeMax);
      body.Push(ct.forward * (lon - ct.lon), ct.arm);
      ct.lon = lon;
    }
  }
  // A tyre carries only so much in all directions together: beyond it the wheel slides.
  for (Contact& ct : contacts) {
    const float lon = ct.drive + ct.lon;
    const float ex = ct.latMax > 0 ? ct.lat / ct.latMax : 0.0f;
    const float ey = ct.longMax > 0 ? lon / ct.longMax : 0.0f;
    const float e = ex * ex + ey * ey;
    if (ct.latMax <= 0 || ct.longMax <= 0 || e > 1) {
      // Shares of 0.8 and 0.9 give e = 1.45 and keep about 0.83, which puts the pair back on the
      // limit. The full impulses are already in `body`, so the excess is pushed backwards. With a
      // limit of 0 the whole tyre impulse is taken back, drive included.
      const float keep = e > 0 && ct.latMax > 0 && ct.longMax > 0 ? 1 / std::sqrt(e) : 0.0f;
      body.Push(ct.side * (ct.lat * (keep - 1)) + ct.forward * (lon * (keep - 1)), ct.arm);
    }
  }

  rb->SetVelocity(body.v);
  rb->SetAngularVelocity(body.w);

  // Slip and spin, for the game's effects and the pictures.
  for (CarWheel* w : wheels) {
    auto& st = w->_rt;
    if (st.grounded) {
      Vector3 heading = w->Steered ? AngleAxis(st.steerAngle, up) * fwd : fwd;
      Vector3 rel = body.At(st.hit.point - body.com);
      float rolling = Dot(rel, heading);
      st.hit.sidewaysSlip = Dot(rel, Normalized(Cross(st.hit.normal, heading)));
      // Affects just the reported slip and spin; the forces above used the handbrake's actual
      // value.
      bool locked = !w->Steered && handbrake > 0.5f;
      st.spinRate = locked ? 0.0f : rolling / std::max(w->Radius, 0.01f);
      st.hit.forwardSlip = locked ? rolling : 0.0f;
    } else {
      // In the air the spin loses about 63% per second, whatever the step length.
      st.spinRate *= std::exp(-dt);
    }
    // Wrapping keeps the angle small, so a long drive does not cost it precision.
    st.spinAngle = Repeat(st.spinAngle + st.spinRate * kRad2Deg * dt, 360);
  }
}

// [SECTION] wheel pictures

void CarController::LateUpdate() {
  Transform* root = transform();
  const Quaternion rot = root->rotation();
  const Vector3 up = rot * vec3::up;
  for (CarWheel* w : Wheels()) {
    Transform* picture = w->Visual.Get();
    if (!picture) continue;
    // Steps store lengths of 0 or more, so a negative one was not set by a step; the wheel is then
    // shown fully extended.
    float length = w->_rt.length >= 0 ? w->_rt.length : w->SuspensionTravel;
    // The rotations apply from right to left: spin about the axle, then steering, then the car.
    // Spinning last would swing the steered axle around.
    picture->SetPositionAndRotation(
        w->transform()->position() - up * length,
        rot * AngleAxis(w->_rt.steerAngle, vec3::up) * AngleAxis(w->_rt.spinAngle, vec3::right));
  }
}

}  // namespace eng
