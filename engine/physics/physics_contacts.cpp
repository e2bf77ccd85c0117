// Contacts: after each step the touching pairs are read from Bullet's manifolds, compared
// with the previous step's, and the enter/exit hooks are called from a copied event list.
#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_world.h"

namespace eng::detail {

namespace {
// A new pair must overlap (triggers) or nearly touch (solids); a touching pair stays so
// within a little more, so resting contacts do not flicker between enter and exit.
constexpr float kTriggerEnter = 0.0f;
// Distances are Bullet's signed separations, negative when shapes overlap. A trigger pair starts
// below 0 and lasts while below 0.005.
constexpr float kTriggerStay = 0.005f;
constexpr float kSolidEnter = 0.01f;
// At a separation of 0.02 a pair already touching stays, but a new one is not reported until it
// comes under 0.01.
constexpr float kSolidStay = 0.03f;

// With pre set, gives the velocity saved before the step, because the solver has already changed
// the current one by the time contacts are read. A collider without an owning body counts as
// still.
Vector3 BodyVelocity(const Collider* c, bool pre) {
  const ColliderState* s = PhysicsWorld::StateOf(c);
  const BodyState* owner = s ? PhysicsWorld::StateOf(s->owner) : nullptr;
  if (!owner) return Vector3(0);
  const BodyState& bs = *owner;
  if (pre) return bs.preStepVelocity;
  return bs.body ? FromBt(bs.body->getLinearVelocity()) : Vector3(0);
}
}  // namespace

// Ends each pair the collider belongs to and queues the exits for the next CollectContacts. As the
// pair is forgotten, a collider that comes back and still touches gets a fresh enter.
void PhysicsWorld::DropPairsOf(Collider* c) {
  ObjectId id = c->GetInstanceId();
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    if (it->first.a == id || it->first.b == id) {
      Event e;
      e.kind = it->second.trigger ? Event::TriggerExit : Event::CollisionExit;
      e.a = it->second.a;
      e.b = it->second.b;
      _pendingExits.push_back(std::move(e));
      it = _pairs.erase(it);
    } else {
      ++it;
    }
  }
}

// Builds the set of pairs touching now, then compares it with _pairs, which remembers the previous
// step. Hooks are not called here; the differences only become events for Dispatch.
void PhysicsWorld::CollectContacts(std::vector<Event>& events) {
  std::map<PairKey, Found> found;
  const int manifolds = _dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // Bullet keeps a manifold for pairs whose bounds overlap, even when the shapes have no contact
    // points.
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto* r0 = static_cast<const ObjectRef*>(o0->getUserPointer());
    auto* r1 = static_cast<const ObjectRef*>(o1->getUserPointer());
    if (!r0 || !r1) continue;
    const bool trigger = r0->trigger || r1->trigger;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Resolved per point, not per manifold: a compound body's children share one manifold, so
      // its points can belong to different collider pairs.
      Collider* c0 = ResolveCollider(o0, pt.m_index0);
      Collider* c1 = ResolveCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The lower id becomes side a, whichever order Bullet used. Ids 7 and 4 give the key {4, 7}
      // either way, so the pair is recognised next step.
      const bool zeroIsA = c0->GetInstanceId() < c1->GetInstanceId();
      PairKey key{std::min(c0->GetInstanceId(), c1->GetInstanceId()),
                  std::max(c0->GetInstanceId(), c1->GetInstanceId())};
      const bool was = _pairs.count(key) > 0;
      const float limit =
          trigger ? (was ? kTriggerStay : kTriggerEnter) : (was ? kSolidStay : kSolidEnter);
      // Written as a negated comparison so that a NaN distance is rejected too.
      if (!(pt.getDistance() < limit)) continue;
      Found& f = found[key];
      f.a = zeroIsA ? c0 : c1;
      f.b = zeroIsA ? c1 : c0;
      f.trigger = trigger;
      // Bullet's normal points from body 1 towards body 0.
      Vector3 n = Normalized(FromBt(pt.m_normalWorldOnB));
      ContactPoint cp;
      cp.point = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
      // After the flip the normal points from b towards a, so the impulse summed below is the push
      // a receives. It covers the normal direction only, not friction.
      cp.normal = zeroIsA ? n : -n;
      cp.separation = pt.getDistance();
      cp.thisCollider = f.a;
      cp.otherCollider = f.b;
      f.impulseOnA += cp.normal * pt.getAppliedImpulse();
      f.onA.push_back(cp);
    }
  }

  // Pairs broken because a collider left the simulation come first, then this step's
  // enters, then its exits, each in pair order (the colliders' creation order).
  events = std::move(_pendingExits);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before new exits
  // are queued.
  _pendingExits.clear();
  // A collider that became or stopped being a trigger while touching ends its old pair.
  for (auto& [key, f] : found)
    if (auto it = _pairs.find(key); it != _pairs.end() && it->second.trigger != f.trigger) {
      Event e;
      e.kind = it->second.trigger ? Event::TriggerExit : Event::CollisionExit;
      e.a = it->second.a;
      e.b = it->second.b;
      events.push_back(std::move(e));
      // With the old pair erased, the loop below treats this one as new and sends an enter of the
      // new kind, after the exit of the old kind.
      _pairs.erase(it);
    }
  for (auto& [key, f] : found) {
    if (_pairs.count(key)) continue;
    Event e;
    e.kind = f.trigger ? Event::TriggerEnter : Event::CollisionEnter;
    e.a = f.a;
    e.b = f.b;
    // Moves only the contact list out. The key stays in found, which the exit loop still needs in
    // order to see that the pair is touching.
    e.onA = std::move(f.onA);
    e.impulseOnA = f.impulseOnA;
    e.velA = BodyVelocity(f.a, true);
    e.velB = BodyVelocity(f.b, true);
    events.push_back(std::move(e));
    _pairs[key] = Pair{f.a, f.b, f.trigger};
  }
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    if (found.count(it->first)) {
      ++it;
      continue;
    }
    Event e;
    e.kind = it->second.trigger ? Event::TriggerExit : Event::CollisionExit;
    e.a = it->second.a;
    e.b = it->second.b;
    // The collider may be gone by now, so its handle is checked first. Exits use the velocity
    // after the step, unlike enters.
    if (Collider* a = e.a.Get()) e.velA = BodyVelocity(a, false);
    if (Collider* b = e.b.Get()) e.velB = BodyVelocity(b, false);
    events.push_back(std::move(e));
    it = _pairs.erase(it);
  }
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
  for (const Event& e : events) {
    if (!e.a.Get() || !e.b.Get()) continue;  // a side was destroyed: nothing to pass
    DispatchSide(e, true);
    DispatchSide(e, false);
  }
}

// Calls the hooks of one side, on the collider's own object and also on its body's object when
// that is a different one. A compound child's contact thus reaches scripts on the parent body.
void PhysicsWorld::DispatchSide(const Event& e, bool sideA) {
  Collider* self = (sideA ? e.a : e.b).Get();
  Collider* other = (sideA ? e.b : e.a).Get();
  if (!self || !other) return;
  // Handles rather than pointers, because a hook called for one target may destroy the next.
  std::vector<Handle<GameObject>> targets{Handle<GameObject>(self->gameObject())};
  Rigidbody* selfBody = self->_state ? self->_state->owner : nullptr;
  if (!selfBody) selfBody = self->attachedRigidbody();
  if (selfBody && selfBody->gameObject() != self->gameObject())
    targets.emplace_back(selfBody->gameObject());

  const bool trigger = e.kind == Event::TriggerEnter || e.kind == Event::TriggerExit;
  const bool enter = e.kind == Event::TriggerEnter || e.kind == Event::CollisionEnter;
  Collision col;
  if (!trigger) {
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    // Prefers the object that carries the body, so hitting a child collider reports the whole
    // moving object; col.collider still names the exact part.
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
    col.transform = col.gameObject->transform();
    // Own velocity minus the other's: with a at 3 and b at 1 along an axis, a sees 2 and b sees
    // -2.
    col.relativeVelocity = sideA ? e.velA - e.velB : e.velB - e.velA;
    col.impulse = sideA ? e.impulseOnA : -e.impulseOnA;
    col.contacts = e.onA;
    if (!sideA)
      for (ContactPoint& cp : col.contacts) {
        // Contacts are stored from a's view. For b the normals and collider roles are swapped in
        // this copy, so the normal points towards the receiver on both sides.
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
  }

  for (auto& target : targets) {
    GameObject* go = target.Get();
    if (!go || go->isDestroyQueued() || !go->activeInHierarchy()) continue;
    std::vector<Handle<Behaviour>> list;
    // The behaviours are copied first, since a hook may add or remove components while the list is
    // being walked.
    for (Behaviour* b : go->GetComponents<Behaviour>()) list.emplace_back(b);
    for (auto& h : list) {
      Behaviour* b = h.Get();
      // Looked up again before each call, as the previous hook may have destroyed either collider.
      other = (sideA ? e.b : e.a).Get();
      if (!b || !other || !(sideA ? e.a : e.b).Get()) return;
      // A hook that deactivates the object silences its remaining behaviours, but the other target
      // is still visited.
      if (!go->activeInHierarchy()) break;
      if (trigger) {
        if (enter)
          b->OnTriggerEnter(*other);
        else
          b->OnTriggerExit(*other);
      } else {
        if (enter)
          b->OnCollisionEnter(col);
        else
          b->OnCollisionExit(col);
      }
    }
  }
}

}  // namespace eng::detail
