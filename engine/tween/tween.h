// Tweens: animate a transform's position, local position, scale or rotation (or any float)
// towards a value over a duration, with an ease or a curve, a delay, loops and a completion
// callback. The tween system advances them every frame after the Update hooks and routines.
//
//   Tweens::LocalMove(panel, {0, 0, 0}, 0.3f).SetEase(curve).OnComplete([] { ... });
//
// The start value is read when the tween starts (after its delay). A tween whose target was
// destroyed ends quietly: no more changes, no callback. Tweens made inside a completion
// callback start in the next frame.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace eng {

class Transform;

enum class LoopType { Restart, Yoyo };

/// A handle to a tween; all setters return the handle for chaining and do nothing once the
/// tween has ended.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::uint64_t id) : _id(id) {}

  Tween& SetEase(Ease ease);
  /// Progress = curve(normalized time).
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  /// Runs `loops` times (-1: forever); Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Rounds every written value to whole units.
  Tween& SetSnapping(bool snap);
  /// Advances by real time instead of game time (unaffected by the time scale).
  Tween& SetUnscaled(bool unscaled);
  Tween& OnComplete(std::function<void()> fn);

  /// Ends the tween; with `complete` it jumps to the end value and calls its callback.
  void Kill(bool complete = false);
  /// Not yet finished or killed.
  bool IsActive() const;
  std::uint64_t id() const { return _id; }

 private:
  std::uint64_t _id = 0;
};

namespace Tweens {

Tween Move(Transform* t, Vector3 to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
Tween MoveZ(Transform* t, float to, float duration);
Tween LocalMove(Transform* t, Vector3 to, float duration);
Tween LocalMoveX(Transform* t, float to, float duration);
Tween LocalMoveY(Transform* t, float to, float duration);
Tween LocalMoveZ(Transform* t, float to, float duration);
Tween Scale(Transform* t, Vector3 to, float duration);
Tween Scale(Transform* t, float uniform, float duration);
Tween ScaleX(Transform* t, float to, float duration);
Tween ScaleY(Transform* t, float to, float duration);
Tween ScaleZ(Transform* t, float to, float duration);
/// Local Euler angles, interpolated component by component.
Tween LocalRotate(Transform* t, Vector3 eulerTo, float duration);
/// Any float: `set` receives from..to. With a `target`, the tween ends quietly once it is gone.
Tween Float(float from, float to, float duration, std::function<void(float)> set,
            const Object* target = nullptr);

/// Kills every tween of this target (a Transform or the Float target); returns how many.
int Kill(const Object* target, bool complete = false);
void KillAll();
/// Tweens not yet finished.
int ActiveCount();

/// Adds the tween system to the frame loop (once).
void Install();
/// Advances every tween by one frame (the system calls it; tests may too).
void Step(float dt, float unscaledDt);

}  // namespace Tweens

}  // namespace eng
