// MonoBase: the base behaviour of nearly every game component.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace Tamsel {

// The engine has no 2D physics; the 2D hooks exist so components written against them
// compile, and are never called.
class Collider2D;
struct Collision2D;

class MonoBase : public eng::Behaviour {
 public:
  eng::Transform* trans = nullptr;     // this object's transform, cached at creation
  eng::Vector3 BeginPosition{0};       // world position at creation
  eng::Vector3 BeginLocalPosition{0};  // local position at creation
  eng::Vector3 BeginScale{1};          // local scale at creation

  /// Caches `trans` and the begin values. Subclasses that override it call it first.
  void Awake() override;

  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}

  /// Activates or deactivates this whole object, children included.
  void SetActive(bool status);
  void ResetPositionToBegin();
  void ResetLocalPositionToBegin();
  void ResetScale();

 protected:
  MonoBase() = default;
  // A clone caches its own transform when it awakes, never the original's.
  MonoBase(const MonoBase& o)
      : eng::Behaviour(o),
        BeginPosition(o.BeginPosition),
        BeginLocalPosition(o.BeginLocalPosition),
        BeginScale(o.BeginScale) {}
};

}  // namespace Tamsel
