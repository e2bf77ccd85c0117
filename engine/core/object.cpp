#include "engine/core/object.h"

#include <unordered_map>
#include <vector>

namespace eng {

namespace {
struct Registry {
  std::unordered_map<ObjectId, Object*> live;
  ObjectId next = 1;
};
Registry& Reg() {
  static Registry r;
  return r;
}

struct CloneRecords {
  int depth = 0;
  std::unordered_map<void*, detail::HandleRemapFn> handles;
};
CloneRecords& Clones() {
  static CloneRecords c;
  return c;
}
}  // namespace

Object::Object() : _id(Reg().next++) { Reg().live[_id] = this; }
Object::Object(const Object&) : Object() {}
Object::~Object() { Reg().live.erase(_id); }

bool Object::IsLive(ObjectId id) { return Reg().live.count(id) != 0; }
Object* Object::FindById(ObjectId id) {
  auto it = Reg().live.find(id);
  return it == Reg().live.end() ? nullptr : it->second;
}

namespace detail {
bool CloningActive() { return Clones().depth > 0; }
void RecordClonedHandle(void* handle, HandleRemapFn fn) { Clones().handles[handle] = fn; }
void ForgetClonedHandle(void* handle) { Clones().handles.erase(handle); }

// Used by Instantiate (game_object.cpp).
void BeginCloning() { ++Clones().depth; }
void EndCloning(Object* (*lookup)(Object*)) {
  auto handles = std::move(Clones().handles);
  Clones().handles.clear();
  --Clones().depth;
  for (auto& [h, fn] : handles) fn(h, lookup);
}
}  // namespace detail

}  // namespace eng
