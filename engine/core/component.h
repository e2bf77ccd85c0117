// Components and behaviours: the hooks the engine calls, in the order it calls them.
//
// Hook order for one behaviour:
//   Awake       once, when its object is first active in the hierarchy (at once if it already is)
//   OnEnable    each time it becomes enabled and active in the hierarchy (right after Awake)
//   Start       once, before its first Update or FixedUpdate
//   FixedUpdate every physics step (0.02 s), then trigger/collision enter/exit of that step
//   Update      every frame; routines resume after all Updates
//   LateUpdate  every frame, after routines and tweens
//   OnDisable   each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy   once, at the end of the frame it was destroyed in (only if it was awoken)
// Enable/disable and activation fire OnEnable/OnDisable at once, not at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Base of everything attached to a GameObject. Cloned with its object by Instantiate.
class Component : public Object {
 public:
  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// A copy for a cloned object. Every concrete component declares ENG_COMPONENT(Type).
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  /// Short type name for dumps and messages.
  virtual const char* TypeName() const = 0;

 protected:
  Component() = default;
  Component(const Component& o) : Object(o) {}

 private:
  friend class GameObject;
  friend struct World;
  GameObject* _gameObject = nullptr;
  bool _destroyQueued = false;
  size_t _slot = SIZE_MAX;  // index in the world's live component list
};

/// Declares the copy used when a template is instantiated, and the type name.
#define ENG_COMPONENT(Type)                                               \
 public:                                                                  \
  std::unique_ptr<::eng::Component> CloneComponent() const override {     \
    return std::make_unique<Type>(*this);                                 \
  }                                                                       \
  const char* TypeName() const override { return #Type; }                 \
                                                                          \
 private:

/// A component with an enabled flag, hooks and routines.
class Behaviour : public Component {
 public:
  bool enabled() const { return _enabled; }
  void SetEnabled(bool on);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Hooks (see the order at the top of this file).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}

  // Routines: stopped when this behaviour is disabled, deactivated or destroyed.
  /// Runs `routine` now up to its first wait and keeps it running. Does nothing (returns an
  /// empty handle) if the behaviour is not active and enabled, like the engine's coroutines.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls `fn` after `delay` seconds of game time, then every `rate` seconds (rate <= 0:
  /// once). `name` identifies it for CancelInvoke/IsInvoking.
  void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
  void Invoke(const std::string& name, std::function<void()> fn, float delay) {
    InvokeRepeating(name, std::move(fn), delay, 0.0f);
  }
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o), _enabled(o._enabled) {}

 private:
  friend struct World;
  friend class GameObject;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledFired = false;  // OnEnable fired and OnDisable not yet
  size_t _bslot = SIZE_MAX;    // index in the world's behaviour list
};

}  // namespace eng
