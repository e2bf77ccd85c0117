// Tweens (tween.h): their state, the per-frame system, settings and the factories.
//
// clang-format off
// Index of this file:
// [SECTION] state
// [SECTION] reading, writing and advancing
// [SECTION] system
// [SECTION] settings
// [SECTION] factories
// [SECTION] kill, step and install
// clang-format on
#include "engine/tween/tween.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

// [SECTION] state

namespace {

enum class Kind { Position, LocalPosition, Scale, LocalEuler, Float };

// One running tween. For transform kinds, from stays unset until the first step after the delay;
// Float gets it from its factory. elapsed counts only time after the delay.
struct Data {
  std::uint64_t id = 0;
  Kind kind = Kind::Float;
  int axis = -1;  // -1 all, 0..2 one axis
  Handle<Transform> transform;
  ObjectId targetId = 0;  // 0: no target to watch
  Vector3 from{0, 0, 0}, to{0, 0, 0};
  std::function<void(float)> set;
  float duration = 0, delay = 0, elapsed = 0;
  std::optional<AnimationCurve> curve;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool snap = false, unscaled = false, started = false, dead = false, fresh = true;
  std::function<void()> onComplete;
};

struct State {
  // Held by pointer so a Data keeps its address when a callback adds tweens and the vector grows.
  std::vector<std::unique_ptr<Data>> list;
  // Incremented before use, so ids start at 1 and 0 can mean no tween.
  std::uint64_t next = 0;
};
State& S() {
  static State s;
  return s;
}

// A dead tween is not found even while it is still in the list, so calls through its handle do
// nothing.
Data* Find(std::uint64_t id) {
  if (!id) return nullptr;
  for (auto& d : S().list)
    if (d->id == id && !d->dead) return d.get();
  return nullptr;
}

// [SECTION] reading, writing and advancing

Vector3 Read(const Data& d) {
  Transform* t = d.transform.Get();
  if (!t) return d.from;
  switch (d.kind) {
    case Kind::Position:
      return t->position();
    case Kind::LocalPosition:
      return t->localPosition();
    case Kind::Scale:
      return t->localScale();
    case Kind::LocalEuler: {
      // Signed angles, so a tween from 350 to 10 does not spin the long way by surprise.
      Vector3 e = t->localEulerAngles();
      // For example 350 becomes -10, and a tween to 10 then turns 20 degrees.
      for (int i = 0; i < 3; ++i)
        if (e[i] > 180) e[i] -= 360;
      return e;
    }
    case Kind::Float:
      return d.from;
  }
  return d.from;
}

// A Float tween without a target has nothing to outlive, so it counts as alive until it finishes
// or is killed.
bool Alive(const Data& d) {
  if (d.targetId && !Object::IsLive(d.targetId)) return false;
  if (d.kind != Kind::Float && !d.transform.Get()) return false;
  return true;
}

void Write(Data& d, float p) {
  // The current value supplies the axes this tween does not own, so a MoveX and a MoveY on one
  // transform can run together.
  Vector3 cur = d.kind == Kind::Float ? d.from : Read(d);
  // p may leave 0..1 with overshooting eases or curves, and the value then passes beyond from or
  // to.
  Vector3 v = d.from + (d.to - d.from) * p;
  if (d.snap) v = Vector3(std::round(v.x), std::round(v.y), std::round(v.z));
  if (d.axis >= 0) {
    cur[d.axis] = v[d.axis];
    v = cur;
  }
  if (d.kind == Kind::Float) {
    if (d.set) d.set(v.x);
    return;
  }
  Transform* t = d.transform.Get();
  if (!t) return;
  switch (d.kind) {
    case Kind::Position:
      t->SetPosition(v);
      break;
    case Kind::LocalPosition:
      t->SetLocalPosition(v);
      break;
    case Kind::Scale:
      t->SetLocalScale(v);
      break;
    case Kind::LocalEuler:
      t->SetLocalEulerAngles(v);
      break;
    case Kind::Float:
      break;
  }
}

// A curve takes precedence over the named ease. Its last value decides where the tween ends, so a
// curve ending at 0.5 stops halfway.
float Progress(const Data& d, float normalized) {
  return d.curve ? d.curve->Evaluate(normalized) : Evaluate(d.ease, normalized);
}

void Finish(Data& d, bool callback) {
  // Completing a tween before its first step still needs its start value; without this read a
  // two-loop Yoyo would land on zeros.
  if (!d.started) {
    d.from = Read(d);
    d.started = true;
  }
  // An even number of Yoyo loops ends on the way back: with 2 loops the final progress is taken at
  // 0, not 1.
  bool backwards = d.loopType == LoopType::Yoyo && d.loops > 0 && d.loops % 2 == 0;
  Write(d, Progress(d, backwards ? 0.0f : 1.0f));
  // Marked dead before the callback, so a Kill from inside it finds nothing and cannot finish the
  // tween twice.
  d.dead = true;
  if (callback && d.onComplete) {
    // Moved to a local so the function outlives the tween if the callback clears the list.
    auto fn = std::move(d.onComplete);
    fn();
  }
}

void Advance(Data& d, float step) {
  if (!Alive(d)) {
    d.dead = true;  // target gone: end quietly
    return;
  }
  if (d.delay > 0) {
    d.delay -= step;
    if (d.delay > 0) return;
    // Time left over from the delay goes to the animation: a delay of 0.1 and a step of 0.25 start
    // it 0.15 in.
    step = -d.delay;
    d.delay = 0;
  }
  if (!d.started) {
    // The start is read only now, so a delayed tween continues from wherever the transform is when
    // the delay ends.
    d.from = d.kind == Kind::Float ? d.from : Read(d);
    d.started = true;
  }
  d.elapsed += step;
  // Finishes on its first step whatever the loop count, and keeps zero out of the divisions below.
  if (d.duration <= 0) {
    Finish(d, true);
    return;
  }
  // A negative loop count never reaches its total and runs until killed or its target goes.
  float total = d.loops < 0 ? INFINITY : d.duration * static_cast<float>(d.loops);
  if (d.elapsed >= total) {
    Finish(d, true);
    return;
  }
  // With duration 2 and elapsed 3.5, loop is 1 and n is 0.75; a Yoyo runs odd loops backwards,
  // giving 0.25.
  float loop = std::floor(d.elapsed / d.duration);
  float n = (d.elapsed - loop * d.duration) / d.duration;
  if (d.loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) n = 1 - n;
  Write(d, Progress(d, n));
}

// Only queues the tween; nothing is written until a later Step, so settings chained onto the
// result apply from its first frame.
Tween Make(Kind kind, int axis, Transform* t, Vector3 to, float duration) {
  if (!t) {
    Log::Warning("Tweens: the transform to animate is null; nothing tweened");
    return Tween();
  }
  auto d = std::make_unique<Data>();
  d->id = ++S().next;
  d->kind = kind;
  d->axis = axis;
  d->transform = t;
  d->to = to;
  d->duration = duration;
  std::uint64_t id = d->id;
  S().list.push_back(std::move(d));
  return Tween(id);
}

// [SECTION] system

class TweenSystem final : public System {
 public:
  FramePhase Phase() const override { return FramePhase::Interface; }
  void Update() override { Tweens::Step(Time::deltaTime(), Time::unscaledDeltaTime()); }
  // Drops tweens without running callbacks. The id counter keeps going, so handles from before the
  // reset cannot match new tweens.
  void OnReset() override { S().list.clear(); }
};
TweenSystem& TheSystem() {
  static TweenSystem s;
  return s;
}
bool gInstalled = false;

}  // namespace

// [SECTION] settings

Tween& Tween::SetEase(Ease e) {
  if (Data* d = Find(_id)) {
    d->ease = e;
    // Progress would otherwise keep using a curve set earlier.
    d->curve.reset();
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& c) {
  if (Data* d = Find(_id)) d->curve = c;
  return *this;
}
Tween& Tween::SetDelay(float s) {
  // Replaces whatever delay remains; ignored once the animation has started.
  if (Data* d = Find(_id); d && !d->started) d->delay = std::max(0.0f, s);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Data* d = Find(_id)) {
    // Zero loops is treated as one; negative values repeat forever.
    d->loops = loops == 0 ? 1 : loops;
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::SetSnapping(bool snap) {
  if (Data* d = Find(_id)) d->snap = snap;
  return *this;
}
Tween& Tween::SetUnscaled(bool u) {
  if (Data* d = Find(_id)) d->unscaled = u;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Data* d = Find(_id)) d->onComplete = std::move(fn);
  return *this;
}
// With complete, jumps to the end value and runs the callback; otherwise the value stays where it
// is and no callback runs. The entry stays in the list until Step erases it, since this may be
// called from within Step's loop.
void Tween::Kill(bool complete) {
  Data* d = Find(_id);
  if (!d) return;
  if (complete && Alive(*d))
    Finish(*d, true);
  else
    d->dead = true;
}
bool Tween::IsActive() const {
  return Find(_id) != nullptr;
}

// [SECTION] factories

namespace Tweens {

Tween Move(Transform* t, Vector3 to, float s) {
  return Make(Kind::Position, -1, t, to, s);
}
// In the single-axis factories the zeros are placeholders: Write takes only the chosen axis from
// the target.
Tween MoveX(Transform* t, float v, float s) {
  return Make(Kind::Position, 0, t, Vector3(v, 0, 0), s);
}
Tween MoveY(Transform* t, float v, float s) {
  return Make(Kind::Position, 1, t, Vector3(0, v, 0), s);
}
Tween MoveZ(Transform* t, float v, float s) {
  return Make(Kind::Position, 2, t, Vector3(0, 0, v), s);
}
Tween LocalMove(Transform* t, Vector3 to, float s) {
  return Make(Kind::LocalPosition, -1, t, to, s);
}
Tween LocalMoveX(Transform* t, float v, float s) {
  return Make(Kind::LocalPosition, 0, t, Vector3(v, 0, 0), s);
}
Tween LocalMoveY(Transform* t, float v, float s) {
  return Make(Kind::LocalPosition, 1, t, Vector3(0, v, 0), s);
}
Tween LocalMoveZ(Transform* t, float v, float s) {
  return Make(Kind::LocalPosition, 2, t, Vector3(0, 0, v), s);
}
Tween Scale(Transform* t, Vector3 to, float s) {
  return Make(Kind::Scale, -1, t, to, s);
}
Tween Scale(Transform* t, float u, float s) {
  return Make(Kind::Scale, -1, t, Vector3(u, u, u), s);
}
Tween ScaleX(Transform* t, float v, float s) {
  return Make(Kind::Scale, 0, t, Vector3(v, 0, 0), s);
}
Tween ScaleY(Transform* t, float v, float s) {
  return Make(Kind::Scale, 1, t, Vector3(0, v, 0), s);
}
Tween ScaleZ(Transform* t, float v, float s) {
  return Make(Kind::Scale, 2, t, Vector3(0, 0, v), s);
}
// The angles are interpolated one by one and e is used as given, so going from 0 to 370 makes more
// than a full turn.
Tween LocalRotate(Transform* t, Vector3 e, float s) {
  return Make(Kind::LocalEuler, -1, t, e, s);
}

Tween Float(float from, float to, float duration, std::function<void(float)> set,
            const Object* target) {
  auto d = std::make_unique<Data>();
  d->id = ++S().next;
  d->kind = Kind::Float;
  d->from = Vector3(from, 0, 0);
  d->to = Vector3(to, 0, 0);
  d->duration = duration;
  d->set = std::move(set);
  // The target is kept by id, not pointer, so Alive can notice its destruction; without one the
  // tween is not tied to any object.
  d->targetId = target ? target->GetInstanceId() : 0;
  std::uint64_t id = d->id;
  S().list.push_back(std::move(d));
  return Tween(id);
}

// [SECTION] kill, step and install

int Kill(const Object* target, bool complete) {
  if (!target) return 0;
  ObjectId id = target->GetInstanceId();
  // Ids are collected first because completing a tween runs callbacks that may change the list.
  // One that an earlier callback already ended is skipped by its id lookup but still counted.
  std::vector<std::uint64_t> ids;
  for (auto& d : S().list) {
    if (d->dead) continue;
    Transform* t = d->transform.Get();
    if ((t && t->GetInstanceId() == id) || d->targetId == id) ids.push_back(d->id);
  }
  for (auto i : ids) Tween(i).Kill(complete);
  return static_cast<int>(ids.size());
}

void KillAll() {
  // Marks instead of clearing, so a Step that is calling this through a callback keeps its list;
  // no completion callbacks run.
  for (auto& d : S().list) d->dead = true;
}

// Includes tweens still waiting out their delay, but not dead ones awaiting removal.
int ActiveCount() {
  int n = 0;
  for (auto& d : S().list) n += d->dead ? 0 : 1;
  return n;
}

void Step(float dt, float udt) {
  auto& list = S().list;
  // Tweens made during this step (in callbacks) wait for the next one.
  for (auto& d : list) d->fresh = false;
  // Indexed because callbacks may append to the list, which would invalidate iterators.
  for (size_t i = 0; i < list.size(); ++i) {
    Data* d = list[i].get();
    if (d->dead || d->fresh) continue;
    Advance(*d, d->unscaled ? udt : dt);
  }
  // Removal waits until the loop is done, so indexes and Data pointers hold while tweens advance.
  std::erase_if(list, [](const std::unique_ptr<Data>& d) { return d->dead; });
}

void Install() {
  // Repeated calls must not register the system again.
  if (gInstalled) return;
  gInstalled = true;
  Engine::AddSystem(&TheSystem());
}

}  // namespace Tweens

}  // namespace eng
