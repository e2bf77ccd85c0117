/*
 * Gives each Object an id on construction and clears it from the registry on destruction, so a
 * stored id can be tested without touching the object's memory. The registry packs a serial and a
 * slot number into the id, and a lookup succeeds only while that slot still holds the same id. The
 * detail functions serve cloning: handles recorded between BeginCloning and EndCloning are
 * afterwards pointed at the objects that the caller's lookup returns.
 */
#include "engine/core/object.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {
constexpr int kSlotBits = 24;
constexpr ObjectId kSlotMask = (ObjectId{1} << kSlotBits) - 1;

struct Slot {
  Object* object = nullptr;
  ObjectId id = 0;  // 0 while free
};

// Live objects by slot; freed slots are reused last-freed first.
struct Registry {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
  // Starts at 1 so that an id is nonzero even in slot 0.
  ObjectId nextSerial = 1;

  ObjectId Add(Object* o) {
    std::uint32_t slot;
    if (!free.empty()) {
      slot = free.back();
      free.pop_back();
    } else {
      ENG_ASSERT(slots.size() <= kSlotMask, "Object: more live objects than the id has slots for");
      slot = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    // Serial 5 in slot 3 gives 5 * 2^24 + 3 = 83886083; masking with kSlotMask gives back 3.
    ObjectId id = (nextSerial++ << kSlotBits) | slot;
    slots[slot] = {o, id};
    return id;
  }
  void Remove(ObjectId id) {
    auto slot = static_cast<std::uint32_t>(id & kSlotMask);
    slots[slot] = {};
    free.push_back(slot);
  }
  const Slot* Find(ObjectId id) const {
    auto slot = static_cast<std::size_t>(id & kSlotMask);
    // A reused slot holds a newer id, so an old id for the same slot fails the last comparison.
    if (id == 0 || slot >= slots.size() || slots[slot].id != id) return nullptr;
    return &slots[slot];
  }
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

Object::Object() : _id(Reg().Add(this)) {}
Object::Object(const Object&) : Object() {}
Object::~Object() {
  Reg().Remove(_id);
}

bool Object::IsLive(ObjectId id) {
  return Reg().Find(id) != nullptr;
}
std::size_t Object::LiveCount() {
  // Each slot is either live or in the free list, so the difference is the live count.
  return Reg().slots.size() - Reg().free.size();
}
Object* Object::FindById(ObjectId id) {
  const Slot* s = Reg().Find(id);
  return s ? s->object : nullptr;
}

namespace detail {
bool CloningActive() {
  return Clones().depth > 0;
}
void RecordClonedHandle(void* handle, HandleRemapFn fn) {
  Clones().handles[handle] = fn;
}
// A handle destroyed during cloning has to leave the table, or EndCloning would write through its
// dead address.
void ForgetClonedHandle(void* handle) {
  Clones().handles.erase(handle);
}

void* RemapTarget(ObjectId id, void* target, Object* (*lookup)(Object*), ObjectId* newId) {
  Object* original = Object::FindById(id);
  if (!original) return nullptr;
  Object* replacement = lookup(original);
  // A clone of the same type has the handle's part at the same offset.
  if (!replacement || typeid(*replacement) != typeid(*original)) return nullptr;
  // A target 16 bytes into the original maps to 16 bytes into the replacement.
  auto offset = static_cast<char*>(target) - reinterpret_cast<char*>(original);
  *newId = replacement->GetInstanceId();
  return reinterpret_cast<char*>(replacement) + offset;
}

// Used by Instantiate (game_object.cpp).
void BeginCloning() {
  ++Clones().depth;
}
void EndCloning(Object* (*lookup)(Object*)) {
  // Moved out first, so the table is empty and the depth lowered before any remap function runs.
  auto handles = std::move(Clones().handles);
  Clones().handles.clear();
  --Clones().depth;
  for (auto& [h, fn] : handles) fn(h, lookup);
}
}  // namespace detail

}  // namespace eng
