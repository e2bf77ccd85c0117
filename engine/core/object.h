// Object identity and handles.
//
// Every GameObject and Component is an Object with a unique 64-bit id (never reused, and ids
// compare in creation order). Others keep a Handle<T>: it reads as empty once the object is
// destroyed, so a routine or callback that outlives its target is a no-op instead of a
// dangling pointer.
//
// An id is a creation serial (high 40 bits) over a slot of the live table (low 24 bits); the
// slot remembers the id of its current object, so IsLive and FindById are one array read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/assert.h"

namespace eng {

using ObjectId = std::uint64_t;

class Object {
 public:
  virtual ~Object();
  ObjectId GetInstanceId() const { return _id; }
  /// True while the object exists (until the end of the frame it was destroyed in).
  static bool IsLive(ObjectId id);
  /// The live object with this id, or null.
  static Object* FindById(ObjectId id);
  /// Objects that exist now: scene, persistent and template objects and their components.
  static std::size_t LiveCount();

 protected:
  Object();
  Object(const Object&);  // a copy is a new object with a new id
  Object& operator=(const Object&) { return *this; }

 private:
  ObjectId _id;
};

namespace detail {
// While a template is being cloned, handles copied into the clone are recorded so they can
// be pointed at the clone's own objects afterwards (references inside a template stay inside).
using HandleRemapFn = void (*)(void* handle, Object* (*lookup)(Object*));
void RecordClonedHandle(void* handle, HandleRemapFn fn);
void ForgetClonedHandle(void* handle);
bool CloningActive();
// `target` points into the live object `id`; returns the same part of lookup(that object), or
// null when there is no clone or it is not of the same type. Works on addresses, so a Handle
// can be copied where T is only declared.
void* RemapTarget(ObjectId id, void* target, Object* (*lookup)(Object*), ObjectId* newId);
}  // namespace detail

/// A non-owning reference that reads as null once its target is destroyed.
/// T may be only declared where a Handle is stored, copied, compared or read; making one
/// from a T* needs T's definition.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : _ptr(p), _id(p ? static_cast<const Object*>(p)->GetInstanceId() : 0) {}
  Handle(const Handle& o) : _ptr(o._ptr), _id(o._id) { Track(); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.Get())) {}
  Handle& operator=(const Handle& o) {
    _ptr = o._ptr;
    _id = o._id;
    Track();
    return *this;
  }
  ~Handle() {
    if (detail::CloningActive()) detail::ForgetClonedHandle(this);
  }

  /// The target, or null if it was never set or has been destroyed.
  T* Get() const { return (_ptr && Object::IsLive(_id)) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  /// The target; the handle must be live (check it first).
  T& operator*() const {
    T* p = Get();
    ENG_ASSERT(p, "Handle::operator*: the target is null or destroyed");
    return *p;
  }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Handle(); }

 private:
  void Track() {
    if (_ptr && detail::CloningActive()) detail::RecordClonedHandle(this, &Remap);
  }
  static void Remap(void* self, Object* (*lookup)(Object*)) {
    auto* h = static_cast<Handle*>(self);
    if (!h->_ptr) return;
    ObjectId id = 0;
    if (void* typed = detail::RemapTarget(h->_id, h->_ptr, lookup, &id)) {
      h->_ptr = static_cast<T*>(typed);
      h->_id = id;
    }
  }

  T* _ptr = nullptr;
  ObjectId _id = 0;
};

}  // namespace eng
