// Physics: the world's settings, layers, queries and the hook the vehicle package steps in.
//
// The world steps at the frame loop's fixed 0.02 s (at most Engine::kMaxFixedStepsPerFrame
// steps per frame). One step:
//   1. transforms moved by code since the last step are applied (bodies are teleported:
//      old contacts dropped, velocity zeroed unless it was set since the last step)
//   2. step listeners run (the vehicle package's suspension and tyres)
//   3. the simulation advances; bodies write their poses back to their transforms
//   4. contacts are collected, then trigger and collision enter/exit hooks are called,
//      so a hook may destroy or move anything without corrupting the step
// Colliders and bodies register themselves when enabled; Physics::Install() is only needed
// to step an empty world.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/collision.h"

namespace eng {

class Collider;
class Rigidbody;

using LayerMask = std::uint32_t;

/// Whether queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// A ray query with every option; the short Raycast forms fill one of these.
struct RayQuery {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // need not be normalised; a zero direction hits nothing
  float maxDistance = INFINITY;
  LayerMask layerMask = 0xFFFFFFFFu;
  QueryTriggers triggers = QueryTriggers::Collide;
  const Rigidbody* ignoreBody = nullptr;  // colliders moved by this body are skipped
};

namespace Physics {

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers;
/// Rays longer than this are cut to it (an unlimited ray means "anything ahead").
inline constexpr float kMaxRayDistance = 100000.0f;

/// Registers the physics world with the frame loop. Idempotent.
void Install();

Vector3 gravity();
void SetGravity(Vector3 g);  // default (0, -9.81, 0)

// Layers. Layer 0 is "Default"; other layers have no name until one is given.
/// The name of `layer`, or "" when it has none or is outside 0..31.
const std::string& LayerToName(int layer);
/// The layer with this name, or -1.
int NameToLayer(std::string_view name);
/// Names a layer. Refused (with a log line) outside 1..31, for an empty name, or for a
/// name another layer already has.
bool SetLayerName(int layer, std::string name);
/// The mask of the named layers; unknown names are logged and add nothing.
LayerMask GetMask(std::initializer_list<std::string_view> names);

// The collision matrix: every pair of layers collides until told otherwise.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
/// The layers whose colliders touch colliders of `layer`.
LayerMask CollisionMask(int layer);

// Queries. They see transforms moved by code up to the moment of the call. Collider
// pointers in results stay valid until the end of the frame (destruction is deferred).
/// The nearest hit along the ray within `maxDistance`. A ray starting inside a convex
/// collider does not hit it.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr,
             float maxDistance = INFINITY, LayerMask layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::Collide);
bool Raycast(const RayQuery& query, RaycastHit* hit);
/// Each query answered as Raycast(query, &hits[i]) would answer it; hits[i].collider is null
/// where nothing was hit (`hits` holds at least as many as `queries`). Rays lying close
/// together (a car's wheels) cost about one ray.
void RaycastEach(std::span<const RayQuery> queries, std::span<RaycastHit> hits);
/// Every collider the ray crosses (one hit per collider), in no particular order.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
                                   LayerMask layerMask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> RaycastAll(const RayQuery& query);
/// RaycastAll into `hits` (cleared first), reusing its storage: for casts made every frame.
void RaycastAll(const RayQuery& query, std::vector<RaycastHit>& hits);
/// Every collider touching or inside the sphere, each once, in no particular order.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
/// OverlapSphere into `found` (cleared first), reusing its storage.
void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& found,
                   LayerMask layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);

/// Back to the defaults: gravity, layer names ("Default" only) and a matrix where every
/// layer collides. Engine::Reset keeps these settings, like scene registrations.
void ResetSettings();

/// Applies transforms moved by code now (queries and steps do this themselves).
void SyncTransforms();
/// Physics steps taken since the last Engine::Reset.
long StepCount();

/// Something that acts on bodies every physics step, before the simulation advances
/// (the vehicle package's cars). Listeners run in the order they were added. They push
/// bodies but must not move transforms: their queries see the world as the step found it.
class StepListener {
 public:
  virtual ~StepListener() = default;
  virtual void OnPhysicsStep(float dt) = 0;
};
void AddStepListener(StepListener* listener);
void RemoveStepListener(StepListener* listener);

}  // namespace Physics
}  // namespace eng
