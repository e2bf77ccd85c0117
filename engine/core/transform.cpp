/*
 * Stores each pose relative to the parent and derives the world pose from the chain of ancestors.
 * World setters convert into the parent's space and store a local pose; changes then pass through
 * MarkDirty, which invalidates the cached matrices of the whole subtree, raises the versions and
 * lists watched transforms. The world matrix is rebuilt only when next read.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_changes.h"

namespace eng {

// The copy starts without parent, children or watchers, and dirty, so its matrix is computed on
// first use.
Transform::Transform(const Transform& o)
    : Component(o),
      _localPosition(o._localPosition),
      _localRotation(o._localRotation),
      _localScale(o._localScale) {}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

void Transform::RemoveChild(Transform* c) { std::erase(_children, c); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // IsChildOf is true for the transform itself, so this also refuses making it its own parent.
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // The world pose and the activity must be read before relinking; afterwards they would be worked
  // out through the new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  bool wasActive = gameObject() && gameObject()->activeInHierarchy();
  if (_parent) _parent->RemoveChild(this);
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  if (worldPositionStays) {
    Transform* p = _parent;
    Quaternion pr = p ? p->rotation() : Identity();
    Vector3 ps = p ? p->lossyScale() : vec3::one;
    _localRotation = Normalize(Inverse(pr) * wr);
    _localPosition = p ? p->InverseTransformPoint(wp) : wp;
    // World scale 6 under a parent of scale 2 gives local scale 3. An axis on which the parent's
    // scale is 0 gets 0 instead of a division by zero.
    _localScale = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                          ps.z != 0 ? ws.z / ps.z : 0);
  }
  MarkDirty();
  if (gameObject()) gameObject()->OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return gameObject() ? gameObject()->RootIndex() : 0;
  auto& v = _parent->_children;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& v = _parent->_children;
  std::erase(v, this);
  // Clamped after the removal, so the index counts among the remaining siblings: moving A to 1 in
  // A, B, C gives B, A, C. SetAsLastSibling passes the full count and relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

// Walks down one name at a time and takes the first match on each level without going back: if two
// children are named "a", "a/b" searches only the first. Empty parts are skipped, so "/a//b"
// equals "a/b", and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* found = nullptr;
    for (Transform* c : cur->_children)
      if (c->gameObject() && c->gameObject()->name == part) {
        found = c;
        break;
      }
    cur = found;
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
  // SetParent removes the child from _children, so the loop needs its own copy.
  auto copy = _children;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

Transform::~Transform() {
  if (_listed) std::erase(_changedWatched, this);
}

void Transform::ClearChangedWatched() {
  for (Transform* t : _changedWatched) t->_listed = false;
  _changedWatched.clear();
}

void Transform::Unwatch() {
  // The test keeps a surplus call from wrapping the unsigned count round to a huge one.
  if (_watchers > 0) --_watchers;
}

void Transform::ListIfWatched() {
  if (_watchers && !_listed) {
    _listed = true;
    _changedWatched.push_back(this);
  }
}

// Does not stop at transforms that are already dirty, because versions and the watch list must
// record this change even if no matrix was read since the last one.
void Transform::MarkDirty() {
  _dirty = true;
  ++_version;
  SceneChanges::Bump();
  ListIfWatched();
  for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  _localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  _localRotation = Normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  _localScale = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  _localPosition = p;
  _localRotation = Normalize(q);
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (_dirty) {
    Matrix4x4 local = TRS(_localPosition, _localRotation, _localScale);
    // The recursion refreshes dirty ancestors first. A clean matrix implies clean ancestors, since
    // MarkDirty reaches every descendant.
    _world = _parent ? _parent->localToWorldMatrix() * local : local;
    _dirty = false;
  }
  return _world;
}

Vector3 Transform::position() const { return GetPosition(localToWorldMatrix()); }
Quaternion Transform::rotation() const {
  Quaternion q = _localRotation;
  // Built from the local rotations, not from the matrix, whose axes also carry scale. Each
  // ancestor multiplies on the left, so the outermost rotation applies last.
  for (const Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
  return Normalize(q);
}
Vector3 Transform::lossyScale() const {
  Vector3 s = _localScale;
  // A product per axis that ignores rotation between levels, so it is only approximate for a
  // rotated child of an unevenly scaled parent.
  for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
  return s;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(_parent ? Inverse(_parent->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  // Writes both parts before a single MarkDirty, so the version rises once, not twice.
  if (_parent) {
    _localPosition = _parent->InverseTransformPoint(p);
    _localRotation = Normalize(Inverse(_parent->rotation()) * q);
  } else {
    _localPosition = p;
    _localRotation = Normalize(q);
  }
  MarkDirty();
}

void Transform::Translate(Vector3 d, bool worldSpace) {
  SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}
void Transform::Rotate(Vector3 eulers, bool worldSpace) {
  Quaternion e = Euler(eulers);
  // Multiplying on the left turns about world axes, on the right about the transform's own.
  if (worldSpace)
    SetRotation(e * rotation());
  else
    SetLocalRotation(_localRotation * e);
}
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = AngleAxis(degrees, axis);
  // Both arguments are computed from the old pose before it changes. Turning 180 degrees about the
  // y axis through the origin takes (1, 0, 0) to (-1, 0, 0).
  SetPositionAndRotation(point + q * (position() - point), q * rotation());
}
void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (SqrMagnitude(d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

}  // namespace eng
