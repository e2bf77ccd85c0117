// Transform: the pose of a GameObject and its place in the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class Transform final : public Component {
  ENG_COMPONENT(Transform)
 public:
  Transform() = default;
  Transform(const Transform& o);  // pose only; hierarchy is rebuilt by the cloner

  // Hierarchy. Children are ordered; the sibling index is the position in the parent's list.
  Transform* parent() const { return _parent; }
  Transform* root();
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;  // null when out of range
  const std::vector<Transform*>& children() const { return _children; }
  /// Sets the parent (null: scene root). `worldPositionStays` keeps the world pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;  // true for itself too
  /// Child by name, or by a path "a/b/c" of names below this transform; null if none.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  // Local pose.
  Vector3 localPosition() const { return _localPosition; }
  Quaternion localRotation() const { return _localRotation; }
  Vector3 localScale() const { return _localScale; }
  Vector3 localEulerAngles() const { return EulerAngles(_localRotation); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Euler(e)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  // World pose.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 e) { SetRotation(Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * vec3::forward; }
  Vector3 right() const { return rotation() * vec3::right; }
  Vector3 up() const { return rotation() * vec3::up; }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return Inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(Vector3 p) const { return MultiplyPoint3x4(localToWorldMatrix(), p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return MultiplyPoint3x4(worldToLocalMatrix(), p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return MultiplyVector(localToWorldMatrix(), v); }
  Vector3 InverseTransformVector(Vector3 v) const { return MultiplyVector(worldToLocalMatrix(), v); }

  void Translate(Vector3 d, bool worldSpace = false);
  /// Rotates by Euler angles about local axes (worldSpace false) or world axes.
  void Rotate(Vector3 eulers, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = vec3::up);

  /// Counts every change of the world pose of this transform (its own or an ancestor's);
  /// physics and rendering compare it to see whether they must sync.
  unsigned version() const { return _version; }

  /// Watched transforms whose world pose changed since `ChangedWatched` was last cleared, each
  /// listed once (so the physics world visits only colliders that moved). The list holds no
  /// destroyed transform; the caller clears it, with ClearChangedWatched, after reading it.
  static const std::vector<Transform*>& ChangedWatched() { return _changedWatched; }
  static void ClearChangedWatched();
  /// Watching is counted: one Watch per watcher, one Unwatch when it stops.
  void Watch() { ++_watchers; }
  void Unwatch();
  ~Transform() override;

 private:
  friend class GameObject;
  friend struct World;
  void MarkDirty();
  void ListIfWatched();  // a change its watchers must see that leaves the pose alone
  void RemoveChild(Transform* c);

  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  mutable Matrix4x4 _world{1.0f};
  mutable bool _dirty = true;
  unsigned _version = 0;
  unsigned _watchers = 0;
  bool _listed = false;  // in _changedWatched
  static inline std::vector<Transform*> _changedWatched;
};

}  // namespace eng
